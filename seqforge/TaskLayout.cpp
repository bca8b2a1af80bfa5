/*
 * Turns a task id into the texts and flags that lay out the Project Manager. A table supplies the
 * caption and start action, and id ranges decide every flag, so the numeric order of TTaskId is
 * part of the rules. TaskUsesManager decides which ids get a layout at all.
 */
#include "TaskLayout.h"

const char* const kBatchFoldersExplanation =
    "\r\n\r\nHOW TO USE IT:\r\n\r\n 1. Arrange samples belonging to the same contig in the same folder. You can "
    "create as many folders as you want. \r\n 2. Place these folders in a 'master' folder. \r\nNavigate to the "
    "'master' folder.\r\n 3. Press the START button to start the batch assembly. The program will assemble one "
    "folder at a time.\r\n\r\nExample:\r\n   Master folder\r\n               |\r\n              +--- Subfolder 1 "
    "(Set 1)\r\n              +--- Subfolder 2 (Set 2)\r\n              +--- Subfolder 3 (Set 3)\r\n\r\nNote: Only "
    "the files of selected type (see the 'File Type' filter box, on the left-side) will be assembled.";

namespace {

struct RTaskName {
  int Id;
  const char* Caption;
  const char* Action;
};

// The two sample viewer rows have an empty action, so the start button's action is left unchanged.
// Ids 8..10 have no row, so their caption and action stay empty.
const RTaskName kTasks[] = {
    {tkSingleContig, "Project Manager - Single contig assembly", "actStartContig"},
    {tkBatchPattern, "Project Manager - Batch assembly based on name pattern", "actBatchPattern"},
    {tkBatchFolders, "Project Manager - Batch assembly based on folders", "actBatchFolders"},
    {tkSampleViewer, "Project Manager - Sample viewer", ""},
    {tkSampleViewerSnp, "Project Manager - Sample viewer (with SNP detection)", ""},
    {tkBatchClean, "Project Manager - Batch sequence cleaning", "actBatchClean"},
    {tkBatchConvert, "Project Manager - Batch sequence conversion", "actBatchConvert"},
    {tkMutA1, "Project Manager - Mutation detection (Same org multiploid, with cloning)", "actStartMutDetA1"},
    {tkMutA2, "Project Manager - Mutation detection (Same org diploid, without cloning)", "actStartMutDetA2"},
    {tkMutB3, "Project Manager - Mutation detection (Different haploid organisms)", "actStartMutDetB3"},
    {tkMutB4, "Project Manager - Mutation detection (Diff multiploid organisms, with cloning)", "actStartMutDetB4"},
    {tkMutB5, "Project Manager - Mutation detection (Diff diploids organisms, without cloning)", "actStartMutDetB5"},
};

}  // namespace

// The numbers stand for ranges: 1..7 is tkSingleContig..tkBatchConvert and 11..15 is
// tkMutA1..tkMutB5. The tools 8..10 return false, as do 0, negatives and anything above 15.
bool TaskUsesManager(int Id) { return (Id >= 1 && Id <= 7) || (Id >= 11 && Id <= 15); }

RTaskLayout TaskLayout(int Id) {
  RTaskLayout l;
  l.Id = Id;
  // Ids in the table are distinct, so at most one row matches. An unknown id keeps an empty
  // caption and action.
  for (const RTaskName& t : kTasks)
    if (t.Id == Id) {
      l.Caption = t.Caption;
      l.StartAction = t.Action;
    }
  // Both ranges rely on the enum's order: mut is 11..15 and asmb is 1..3. Example: tkBatchPattern
  // (2) gives asmb true, so AutoOpen, ProjOpt and Trim are on, PrjNameEnabled is off and
  // PaternBatch is on.
  const bool mut = Id >= tkMutA1 && Id <= tkMutB5;
  const bool asmb = Id >= tkSingleContig && Id <= tkBatchFolders;
  l.ExplainBatch = Id == tkBatchFolders;
  l.FileList = Id != tkBatchFolders;
  l.AutoOpen = mut || asmb;
  l.ProjOpt = mut || asmb;
  // This adds 4..7 to the assembly and mutation ids, so only 8..10 and unknown ids get no trim
  // tab.
  l.Trim = mut || asmb || (Id >= tkSampleViewer && Id <= tkBatchConvert);
  l.PrjNameEnabled = Id != tkBatchPattern;
  l.PrjNameVisible = Id != tkBatchConvert;
  l.PaternBatch = Id == tkBatchPattern;
  // Mutations is set only for the SNP viewer and ids 12 and 15, while SnpMode covers every
  // mutation task.
  l.Mutations = Id == tkSampleViewerSnp || Id == tkMutA2 || Id == tkMutB5;
  l.SnpMode = Id == tkSampleViewerSnp || mut;
  l.Converter = Id == tkBatchClean || Id == tkBatchConvert;
  l.Presets = Id == tkBatchConvert;
  l.ProjExtension = Id != tkBatchClean && Id != tkBatchConvert;
  l.CheckTrustFasta = mut;
  // CheckTrustFasta is set only for mutation tasks and TrustFastaEnabled only for assembly tasks;
  // viewers and converters get neither.
  l.TrustFastaEnabled = asmb;
  l.HowToView = Id == tkSampleViewer;
  l.ExplorerFills = Id == tkSampleViewer || Id == tkSampleViewerSnp;
  l.Reference = Id != tkBatchClean && Id != tkBatchConvert;
  l.JobListGroup = Id != tkBatchFolders;
  return l;
}
