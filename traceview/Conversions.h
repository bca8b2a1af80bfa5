#pragma once
// What the browser's sample commands do to a sample, without the window: re-trimming with the
// user's parameters, the bases that Copy bases puts on the clipboard, converting a sample to
// SCF or FASTA beside its source, and finding and starting the assembler. No Qt here.
#include <cstdint>
#include <string>
#include <vector>

#include "VantorDNA.h"

class TBrikAbstractQV;
class TBrikImport;

namespace traceview {

enum TConvertFormat : uint8_t { cfFASTA, cfSCF };

// The trimming spins apply only when all three are above 0.
bool TrimParamsUsable(const REngTrim& Params);
// Brk's low-quality ends marked anew with Params; false (Brk untouched) when it has no
// quality values or Params are not usable.
bool ApplyTrimEngine(TBrikAbstractQV& Brk, const REngTrim& Params);

// The good bases (GoodQVStart .. LastGoodBase) when Clean, else every base.
std::string BasesToCopy(TBrikAbstractQV& Brk, bool Clean);

// The file a conversion writes: the source's name with the extension ".scf" or ".FASTA". A
// conversion never writes over a chromatogram that is read: when that name is the source
// itself or one of Keep (the files the other loaded samples came from), the first free name
// "<name> 1<ext>", "<name> 2<ext>", ... is taken instead.
std::string ConversionTarget(const std::string& Source, TConvertFormat Format, const std::vector<std::string>& Keep);

struct RConversion {
  bool Ok = false;
  std::string FileName;  // the file written (or meant to be)
  std::string Status;    // the status line after a completed write
  std::string Error;     // why nothing was written
};

// Writes Brk as SCF (version 3.00, 2-byte samples, the trimmed part when Clean and it has
// quality values) or as FASTA (gaps removed, the trimmed part when Clean) to ConversionTarget.
RConversion ConvertBrk(TBrikImport& Brk, TConvertFormat Format, bool Clean, const std::vector<std::string>& Keep);

// The assembler's program file: StoredPath when that file exists, else AppFolder's
// "Seqforge.exe" (the sibling program "seqforge"). A name "X.exe" that does not exist stands
// for the sibling program "x" of its folder. "" when neither exists.
std::string AssemblerProgram(const std::string& StoredPath, const std::string& AppFolder);
// The argument vector that starts Program on Folder: the folder is its one argument, without
// trailing '/'.
std::vector<std::string> AssemblerArgv(const std::string& Program, const std::string& Folder);

}  // namespace traceview
