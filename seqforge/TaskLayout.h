#pragma once
// The tasks of the tasks panel and how each lays out the Project Manager. Plain data, so the
// rules can be checked without any window.
#include <string>

// Task ids.
enum TTaskId : int {
  tkNone = 0,
  tkSingleContig = 1,
  tkBatchPattern = 2,
  tkBatchFolders = 3,
  tkSampleViewer = 4,
  tkSampleViewerSnp = 5,
  tkBatchClean = 6,
  tkBatchConvert = 7,
  tkGbk2Fasta = 8,
  tkRevComplement = 9,
  tkDereplicator = 10,
  tkMutA1 = 11,
  tkMutA2 = 12,
  tkMutB3 = 13,
  tkMutB4 = 14,
  tkMutB5 = 15,
};

struct RTaskLayout {
  int Id = tkNone;
  std::string Caption;      // the Project Manager's caption; empty: unchanged
  std::string StartAction;  // the start button's action; empty: unchanged
  bool ExplainBatch = false;      // mmoExplainBatch fills its panel with the batch explanation
  bool FileList = true;           // FileList
  bool AutoOpen = false;          // chkAutoOpen
  bool ProjOpt = false;           // tabProjOpt and grpAsmEngine
  bool Trim = false;              // tabTrim
  bool PrjNameEnabled = true;     // edtPrjName
  bool PrjNameVisible = true;
  bool PaternBatch = false;       // tabPaternBatch
  bool Mutations = false;         // tabMutations
  bool SnpMode = false;           // the single-viewer SNP mode flag and tabLogMut
  bool Converter = false;         // tabConverter
  bool Presets = false;           // lblPresets, cmbPresets
  bool ProjExtension = true;      // lblProjExtension
  bool CheckTrustFasta = false;   // chkTrustFasta is checked (never unchecked here)
  bool TrustFastaEnabled = false;
  bool HowToView = false;         // lblHowToView
  bool ExplorerFills = false;     // pnlExplorer fills the window, else left and 430 wide
  bool Reference = true;          // pnlReference
  bool JobListGroup = true;       // grpJobList
};

// Ids 1..7 and 11..15 lay the Project Manager out; 8..10 open a tool and leave it as it is.
bool TaskUsesManager(int Id);
RTaskLayout TaskLayout(int Id);
// The explanation shown for the batch assembly by subfolders.
extern const char* const kBatchFoldersExplanation;
