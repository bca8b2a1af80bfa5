/*
 * Carries out the sample commands without a window: re-trimming, choosing the bases to copy,
 * naming and writing conversions, and locating and starting the assembler. ConvertBrk names its
 * file through ConversionTarget, which uses Taken and SameFile to keep off any chromatogram being
 * read. AssemblerProgram relies on ProgramFile to map a stored "X.exe" to its lower-case sibling.
 */
#include "Conversions.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

#include "SmplBrkAbstractQv.h"
#include "SmplBrkImport.h"
#include "cIO.h"

namespace fs = std::filesystem;

namespace traceview {

namespace {

bool SameFile(const std::string& A, const std::string& B) {
  std::error_code ec;
  if (fs::equivalent(A, B, ec)) return true;
  // When equivalent reports an error, the paths are compared in weakly canonical form instead; a
  // plain false from equivalent is final.
  return !ec ? false : fs::weakly_canonical(A, ec) == fs::weakly_canonical(B, ec);
}

bool EntryExists(const std::string& Path) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link still counts as existing.
  return fs::exists(fs::symlink_status(Path, ec));
}

bool Taken(const std::string& Name, const std::string& Source, const std::vector<std::string>& Keep) {
  if (SameFile(Name, Source)) return true;
  return std::any_of(Keep.begin(), Keep.end(), [&](const std::string& k) { return SameFile(Name, k); });
}

bool IsRunnableFile(const std::string& Path) {
  struct stat st {};
  // stat follows links, so a link to a regular file also qualifies.
  return !Path.empty() && ::stat(Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The file itself, else for "X.exe" the sibling "x"; "" when neither is there.
std::string ProgramFile(const std::string& Path) {
  if (IsRunnableFile(Path)) return Path;
  const fs::path p(Path);
  if (LowerAscii(p.extension().string()) != ".exe") return {};
  // The extension is matched in any case and the stem lowered: "/opt/Tool.EXE" becomes
  // "/opt/tool".
  const std::string sibling = (p.parent_path() / LowerAscii(p.stem().string())).string();
  return IsRunnableFile(sibling) ? sibling : std::string();
}

}  // namespace

bool TrimParamsUsable(const REngTrim& Params) {
  return Params.GoodBasesNr > 0 && Params.WindLength > 0 && Params.GoodQVTresh > 0;
}

bool ApplyTrimEngine(TBrikAbstractQV& Brk, const REngTrim& Params) {
  if (!Brk.QVExist() || !TrimParamsUsable(Params)) return false;
  Brk.EngTrim1 = Params;
  Brk.TrimEngine();
  return true;
}

std::string BasesToCopy(TBrikAbstractQV& Brk, bool Clean) { return Clean ? Brk.GoodBases() : Brk.Bases(); }

std::string ConversionTarget(const std::string& Source, TConvertFormat Format, const std::vector<std::string>& Keep) {
  // Example: "/d/a.ab1" as SCF gives "/d/a.scf"; if that is the source or in Keep, "/d/a 1.scf",
  // "/d/a 2.scf" and so on are tried.
  const std::string ext = Format == cfSCF ? ".scf" : ".FASTA";
  fs::path name(Source);
  name.replace_extension(ext);
  if (!Taken(name.string(), Source, Keep)) return name.string();
  const fs::path folder = name.parent_path();
  const std::string stem = name.stem().string();
  for (int n = 1;; ++n) {
    const std::string next = (folder / (stem + " " + std::to_string(n) + ext)).string();
    // A numbered candidate only has to not exist.
    if (!EntryExists(next)) return next;
  }
}

RConversion ConvertBrk(TBrikImport& Brk, TConvertFormat Format, bool Clean, const std::vector<std::string>& Keep) {
  RConversion r;
  // Log lines from before this call are left out of the error.
  const int logStart = Brk.Log.Count();
  try {
    r.FileName = ConversionTarget(Brk.FileNameParent(), Format, Keep);
    if (Format == cfSCF) {
      r.Ok = Brk.ExportToSCF(r.FileName, Clean);
      if (r.Ok) r.Status = "File converted to " + r.FileName;
    } else {
      int basesLeft = 0;
      r.Ok = Brk.ExportAsSecv(r.FileName, Clean, basesLeft);
      if (r.Ok) r.Status = "File converted to FASTA.";
    }
  } catch (const std::exception& e) {
    r.Ok = false;
    // The exception is logged, so its message reaches Error like any logged failure.
    Brk.Log.AddError(e.what());
  }
  if (!r.Ok) {
    for (int i = logStart; i < Brk.Log.Count(); ++i) {
      // Lines are joined with CRLF.
      if (!r.Error.empty()) r.Error += "\r\n";
      r.Error += Brk.Log.GetLineContent(i);
    }
    // A failure that logged nothing still gets a message.
    if (r.Error.empty()) r.Error = "Cannot write " + r.FileName;
  }
  return r;
}

std::string AssemblerProgram(const std::string& StoredPath, const std::string& AppFolder) {
  std::string program = ProgramFile(StoredPath);
  // When the stored path yields no program, AppFolder's is looked up by the same rules.
  if (program.empty()) program = ProgramFile(TrailDelimiter(AppFolder) + "Seqforge.exe");
  return program;
}

std::vector<std::string> AssemblerArgv(const std::string& Program, const std::string& Folder) {
  std::string folder = Folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return {Program, folder};
}

}  // namespace traceview
