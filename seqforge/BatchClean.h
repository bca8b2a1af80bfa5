#pragma once
// Batch sequence processing, the Project Manager's "Batch sequence cleaning" and "Batch
// sequence conversion": every file of the Job List read by the universal importer, optionally
// trimmed of low-quality ends and cleaned of vectors, and every sequence written either as one
// multi-FASTA file or as one FASTA file each, reported in the Project Manager's log.
#include <string>
#include <vector>

#include "VantorDNA.h"

class TVectorDetector;

namespace seqforge {

// What a run reads from the Project Manager and the settings window when it starts.
struct RBatchSeqOptions {
  std::vector<std::string> Files;  // the Job List, in order
  std::string InputFolder;         // the Sample Explorer's folder
  std::string OutputFolder;        // ends with '/'; empty when there is no project folder
  int WrapAfter = 80;
  bool UseNameAsComment = false;   // "File name as comment"
  TVectorDetector* Detector = nullptr;
  bool RecomputeQVs = false;
  bool RecallNPeaks = true;
  bool TrimEnds = true;
  REngTrim Trim{60, 16, 20};
  bool RemoveVectors = true;
  bool NameIncrement = true;
  bool NameOrigName = true;
  bool NameComments = false;
  std::string CustomName;
  bool ExtraSeparator = true;
  bool NoComments = false;
  bool KeepOrigComments = true;
  bool UseFileName = true;         // file name when the comment is empty
  bool MultiFasta = true;
  int MaximImport = 200;
};

// The options as the Project Manager and the settings window show them now.
RBatchSeqOptions ReadBatchSeqOptions();

// The comment line of one output sequence; FileName is the sequence's source file.
std::string BuildFastaComment(const RBatchSeqOptions& Options, const std::string& Comment, const std::string& FileName);
// The same with the options shown now.
std::string BuildFastaComment(const std::string& Comment, const std::string& FileName);

// The whole run, reading its options when it starts. Called by the Project Manager's start
// actions of both tasks between their begin-job and end-job steps.
void RunBatchSeqProcessing();

}  // namespace seqforge
