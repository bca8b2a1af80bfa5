#pragma once
// DNA text helpers, FASTA comment lines, file kinds by extension and the engine parameter
// records with their defaults. Stateless; sequences are 8-bit strings, one byte a base.
#include <cstdint>
#include <string>

enum TBioFileType : uint8_t { bfTXT = 0, bfSEQ, bfFAS, bfSCF, bfABI, bfGBK, bfNone };

// Engine parameter records: three 32-bit signed integers each, stored raw in sample containers
// and project files, so order and width are fixed.
struct REngTrim {
  int32_t GoodBasesNr;  // percent of good bases a window needs
  int32_t WindLength;   // window length in bases
  int32_t GoodQVTresh;  // quality value a good base needs
};
struct REngScor {
  int32_t Match;
  int32_t NonMatch;
  int32_t GapOpen;
};
struct REngAsm {
  int32_t WordSize;    // length of the shared word
  int32_t IdentProc;   // minimum identity, percent
  int32_t MinOverlap;  // minimum overlap, bases
};
struct REngSNP {
  int32_t ScanDistance;
  int32_t AreaRatio;
  int32_t OverlapArea;  // percent
};
static_assert(sizeof(REngTrim) == 12 && sizeof(REngScor) == 12 && sizeof(REngAsm) == 12 &&
              sizeof(REngSNP) == 12);

void InitEngTrim(REngTrim& r);
void InitEngScor(REngScor& r);
void InitEngAsm(REngAsm& r);
void InitEngSNP(REngSNP& r);

// --- sequence routines ---
bool IsUpCase(char c);
bool SameBase(char a, char b);
char ComplementBase(char c);
std::string ReverseComplement(const std::string& s);
std::string CleanSequence(const std::string& s);
double GCContent(const std::string& s);
std::string ReplaceInvalidBases(const std::string& s, bool AllowProtein);
std::string TrimEndNs(const std::string& s);
std::string RemoveGaps(const std::string& s);
// 1-based position of the first character (upper-cased) not in Allowed, or 0.
int FirstInvalidChar(const std::string& s, const std::string& Allowed, char& Out);
bool HasCommonWord(const std::string& S1, const std::string& S2, int W);
int8_t CommonWordDirection(const std::string& S1, const std::string& S2, int W);
bool IsDnaLetter(char c);
bool IsProteinLetter(char c);

// --- comment lines ---
bool IsEmptyComment(const std::string& s);
std::string MakeCommentLine(const std::string& s);
std::string NormalizeComment(const std::string& s);

// --- file kinds (by extension alone, case ignored) ---
std::string FileExtension(const std::string& FileName);  // from the last '.', "" when none
bool IsFASTA(const std::string& FileName);
bool IsSEQ(const std::string& FileName);
bool IsTXT(const std::string& FileName);
bool IsSCF(const std::string& FileName);
bool IsABI(const std::string& FileName);
bool IsGBK(const std::string& FileName);
bool IsProject(const std::string& FileName);
bool IsChromatogram(const std::string& FileName);
bool IsTextSequence(const std::string& FileName);
bool IsSupportedFile(const std::string& FileName);
TBioFileType GetBioFileType(const std::string& FileName);

// Record counters agree with the readers: FASTA records are the lines holding a '>',
// GenBank records the lines that begin with "//". -1 when the file does not exist.
int CountFastaRecords(const std::string& FileName);
bool IsMultiFasta(const std::string& FileName);
int CountGbkRecords(const std::string& FileName);
bool IsMultiGbk(const std::string& FileName);
