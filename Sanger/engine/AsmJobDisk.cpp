#include "AsmJobDisk.h"

#include <array>
#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

#include "AtomicFile.h"
#include "VantorAssert.h"
#include "Win1252.h"
#include "cIO.h"
#include "cStreamMem.h"

namespace {

using namespace projfile;

// The 16 characters of a version field: the version and blanks.
std::string Padded16(const char* Text) {
  std::string s(Text);
  s.resize(16, ' ');
  return s;
}

// Texts are stored 8-bit (Windows-1252) as the file format has them. Text with characters the
// code page lacks, or whose 8-bit form would read back as different UTF-8, stays UTF-8, which
// the reader recognises; so every text we write comes back as it was.
std::string ToAnsi(const std::string& Utf8) {
  bool lossless = true;
  std::string a = vantor::Utf8ToWin1252(Utf8, &lossless);
  if (!lossless || (a != Utf8 && vantor::IsValidUtf8(a))) return Utf8;
  return a;
}

std::string NameOnly(const std::string& Path) { return std::filesystem::path(Path).filename().string(); }

bool SameFile(const std::string& A, const std::string& B) {
  namespace fs = std::filesystem;
  const auto canonical = [](const std::string& p) {
    std::error_code ec;
    const fs::path c = fs::weakly_canonical(fs::path(p), ec);
    return ec ? fs::path(p).lexically_normal().string() : c.string();
  };
  return A == B || canonical(A) == canonical(B);
}

// A contig prefix or extension becomes part of a file name beside the project: it may not lead
// into another folder.
bool SafeNamePart(const std::string& s) {
  return s.find('/') == std::string::npos && s.find('\\') == std::string::npos && s.find("..") == std::string::npos;
}

// A short string (length byte + 16 characters) at Pos holds exactly Text.
bool ShortStringIs(const std::string& Bytes, size_t Pos, const std::string& Text) {
  return Bytes.size() >= Pos + 17 && static_cast<uint8_t>(Bytes[Pos]) == 16 && Bytes.compare(Pos + 1, 16, Text) == 0;
}

void WriteEdits(TVantorMemStream& S, const TEditMatrix& Mx) {
  for (const REdit& e : Mx) {
    S.WriteByte(static_cast<uint8_t>(e.EdtBase));
    S.WriteByte(static_cast<uint8_t>(e.OrigBase));
    S.WriteByte(e.Mismatch);
  }
}

void ReadEdits(TVantorMemStream& S, int Entries, TEditMatrix& Mx) {
  Mx.resize(static_cast<size_t>(Entries));
  for (REdit& e : Mx) {
    e.EdtBase = static_cast<char>(S.ReadByte());
    e.OrigBase = static_cast<char>(S.ReadByte());
    e.Mismatch = static_cast<TMismStat>(S.ReadByte());
  }
}

// Counted text, taken as UTF-8 when it is valid UTF-8, else as Windows-1252.
std::string ReadText(TVantorMemStream& S) { return vantor::AnyToUtf8(S.ReadStringA()); }

// A damaged file found by our own checks.
struct ECorrupt {
  std::string Why;
};

// The checks below are what the reader asks of a project's content; the writer asks the same
// of the job, so a project that saves reads back.

std::string EditsProblem(const TEditMatrix& Mx) {
  for (size_t i = 0; i < Mx.size(); ++i)
    if (Mx[i].Mismatch > msMisSolved)
      return "edit " + std::to_string(i) + " has the status " + std::to_string(Mx[i].Mismatch);
  return {};
}

std::string NamingProblem(const std::string& Prefix, const std::string& Ext) {
  if (SafeNamePart(Prefix) && SafeNamePart(Ext)) return {};
  return "contig naming \"" + Prefix + "\" / \"" + Ext + "\" leads out of the project folder";
}

// What the job relies on of line L of Lines: the reference on the first line, the contig on the
// last, bases on every line, every cell's edit inside the edit matrix, every status and mutation
// a known one, and every line inside the matrix. The matrix spans no more columns than all lines
// together have cells (Cells), on either side of column 0: an assembled job's contig alone covers
// every column. Bounding it by the lines, not by the bytes of the file they came in, gives a saved
// job the same bound when it is read back, and keeps the columns far from the integer limits.
std::string LineProblem(const TBrikObjEx& s, int L, int Lines, int64_t Cells, int EditCounter) {
  const std::string line = "line " + std::to_string(L);
  const int64_t offset = s.AsmOffset();
  if (s.IsReference && L != 0) return "a reference on " + line;
  if (s.IsContig && L != Lines - 1) return "a contig on " + line;
  if (s.NoOfBases() < 1) return line + " has no bases";
  if (offset < -Cells || offset + s.NoOfBases() > Cells)
    return line + " lies outside the matrix (offset " + std::to_string(offset) + ", " + std::to_string(Cells) +
           " cells in all lines)";
  for (int i = 1; i <= s.NoOfBases(); ++i) {
    const RCell c = s.Cell(i);
    if (c.EditPtr < 0 || c.EditPtr > EditCounter)
      return "cell " + std::to_string(i) + " of " + line + " points to edit " + std::to_string(c.EditPtr);
    if (c.MismStatus > msMisSolved || c.CtgMutation > mtIndel)
      return "cell " + std::to_string(i) + " of " + line + " has an unknown status";
  }
  return {};
}

template <typename Lines>
int64_t CellsOf(const Lines& L) {
  int64_t n = 0;
  for (const auto& s : L) n += s->NoOfBases();
  return n;
}

}  // namespace

// Everything a project holds before its line records.
struct TAsmJobPersist::RProject {
  int32_t Lines = 0, InitialFiles = 0, TotalMismatches = 0, QVTreshold = 25;
  bool LowQualityInput = false, AutoSaveContig = false, ShowVectors = true;
  uint8_t InvalidFileOp = opNothing, BatchType = baManual, AlignmentMode = alAssembly;
  std::array<uint32_t, 14> Colors{};
  int32_t RulerOffset = 0, EditCounter = 0;
  REngTrim EngTrim{};
  REngScor EngScor{};
  REngAsm EngAsm{};
  REngSNP EngSNP{};
  bool FixHomopolymers = true, TrusFastaFiles = false, RecomputeQVs = false;
  int32_t MaximImport = 200;
  TEditMatrix EditMx;
  std::string UnAssem, Invalid, ContigPrefix, ContigExt, Reference, MetaData, LogData;
  bool HasMetaData = false;

  // The engine parameters in their stored order (version 3 stores the first nine).
  std::array<int32_t*, 12> EngFields() {
    return {&EngTrim.GoodBasesNr, &EngTrim.WindLength, &EngTrim.GoodQVTresh, &EngScor.Match,
            &EngScor.NonMatch,    &EngScor.GapOpen,    &EngAsm.WordSize,     &EngAsm.IdentProc,
            &EngAsm.MinOverlap,   &EngSNP.ScanDistance, &EngSNP.AreaRatio,   &EngSNP.OverlapArea};
  }
};

TAsmJobPersist::TAsmJobPersist() {
  AutoSaveProj = false;
  AutoSaveContig = false;
  FSavedBrks = 0;
}

void TAsmJobPersist::Reset() {
  TAsmJobAbst::Reset();
  FSavedBrks = 0;
}

// ---------------------------------------------------------------- saving

bool TAsmJobPersist::SaveToFile(const std::string& FileName) {
  VASSERT_MSG(!FileName.empty(), "TAsmJobPersist.SaveToFile - no file name");
  // A file the reader would refuse is not written: the project on disk stays as it was.
  if (const std::string why = Unreadable(); !why.empty()) {
    Log.AddError("  Cannot save project " + FileName + ": it would not open again (" + why + ")");
    return false;
  }
  if (!CanWriteToMsg(FileName)) return false;
  VASSERT_MSG(static_cast<int>(EditMx.size()) == FEditCounter + 1,
              "Edit matrix of " + std::to_string(EditMx.size()) + " entries for " + std::to_string(FEditCounter) + " edits");

  TVantorMemStream S;
  S.WriteCharacters(Magic);
  S.WriteCharacters(Padded16(Version));
  S.WritePadding(1024);
  S.WriteInteger(Count());
  S.WriteInteger(InitialFiles);
  S.WriteInteger(TotalMismatches);
  S.WriteInteger(QVTreshold());
  S.WriteBoolean(LowQualityInput);
  S.WriteByte(InvalidFileOp);
  S.WriteBoolean(AutoSaveContig);
  S.WriteBoolean(ShowVectors);
  S.WritePadding(2);
  for (uint32_t c : {RainbowTextClr, BaseColorC, BaseColorG, BaseColorA, BaseColorT, BaseColorN, BaseColorGap, FontColor,
                     ColorBkg, ColorVector, ColorESolvedB, ColorEErrorB, ColorBookmarkT, ColorBookmarkB})
    S.WriteCardinal(c);
  S.WriteInteger(FRulerOffset);
  S.WriteInteger(FEditCounter);
  for (int32_t v : {EngTrim.GoodBasesNr, EngTrim.WindLength, EngTrim.GoodQVTresh, EngScor.Match, EngScor.NonMatch,
                    EngScor.GapOpen, EngAsm.WordSize, EngAsm.IdentProc, EngAsm.MinOverlap, EngSNP.ScanDistance,
                    EngSNP.AreaRatio, EngSNP.OverlapArea})
    S.WriteInteger(v);
  S.WriteByte(BatchType);
  S.WriteByte(AlignmentMode);
  S.WriteByte(0);
  S.WriteBoolean(FixHomopolymers);
  S.WriteInteger(MaximImport);
  S.WriteBoolean(TrusFastaFiles);
  S.WriteBoolean(RecomputeQVs);
  S.WritePadding(1024);
  VASSERT(S.Position() == HeaderSize);

  S.WriteStringA("\r\n#EditMX");
  if (FEditCounter > 0) WriteEdits(S, EditMx);
  S.WriteStringA("\r\n#Invalid");
  S.WriteStringA(ToAnsi(SmplUnAssem.Text()));
  S.WriteStringA(ToAnsi(SmplInvalid.Text()));
  S.WriteStringA("\r\n#Contig");
  S.WriteStringA(ToAnsi(ContigPrefix));
  S.WriteStringA(ToAnsi(ContigExt));
  S.WriteStringA("\r\n#Reference");
  S.WriteStringA(ToAnsi(FReferenceName));
  S.WriteStringA("\r\n#Log");
  S.WriteStringA(ToAnsi(Log.Data()));
  S.WriteCheckPoint();

  // Each record goes straight after a place for its size, filled in once the record is written.
  for (int l = 0; l < Count(); ++l) {
    const int64_t sizeAt = S.Position();
    S.WriteInteger(0);
    getBrk(l)->WriteToStream(S);
    const int64_t size = S.Position() - sizeAt - 4;
    VASSERT_MSG(size > 0, "Brik stream size is zero!");
    VASSERT_MSG(size <= INT32_MAX, "TAsmJobPersist.SaveToFile - line record too large");
    S.SetPosition(sizeAt);
    S.WriteInteger(static_cast<int32_t>(size));
    S.SetPosition(S.Size());
  }

  std::string why;
  if (!S.SaveToFile(FileName, &why)) {
    Log.AddError("  Cannot save project " + FileName + ": " + why);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- loading

bool TAsmJobPersist::LoadFromFile(const std::string& FileName) {
  Reset();
  if (!FileExistsMsg(FileName)) return false;
  std::string bytes, why;
  if (!vantor::ReadFileBytes(FileName, bytes, &why)) {
    ProjName = FileName;
    Log.AddError("  Error loading " + FileName + ".  " + why);
    return false;
  }
  return LoadFromBytes(std::move(bytes), FileName);
}

bool TAsmJobPersist::LoadFromBytes(std::string Bytes, const std::string& FileName) {
  Reset();
  ProjName = FileName;
  Log.AddVerb("  Loading project: " + NameOnly(FileName) + "\r\n\r\n");
  TVantorMemStream S;
  S.PushData(std::move(Bytes));
  const std::string& b = S.Memory();
  try {
    if (ShortStringIs(b, 4, Magic) && ShortStringIs(b, 21, Padded16(Version321))) return ReadVersion3(S, FileName);
    if (b.size() >= 32 && b.compare(0, 16, Magic) == 0 && b.compare(16, 16, Padded16(Version)) == 0)
      return ReadVersion4(S, FileName);
    Log.AddError("  " + FileName + " is not a valid project file!");
    return false;
  } catch (const ECorrupt& e) {
    Corrupted(FileName, e.Why);
  } catch (const std::exception& e) {
    Log.AddError("  Error loading " + FileName + ".  " + e.what());
  }
  return false;
}

void TAsmJobPersist::Corrupted(const std::string& FileName, const std::string& Why) {
  Log.AddError("  " + FileName + " is corrupted!");
  if (!Why.empty()) Log.AddVerb("    " + Why);
}

bool TAsmJobPersist::ReadVersion4(TVantorMemStream& S, const std::string& FileName) {
  // Everything up to the first section marker's count has a fixed size.
  if (S.Size() <= 1032 || S.Size() < HeaderSize + 4) {
    Log.AddError("  " + FileName + " is not a valid project file! Size doesn't match");
    return false;
  }
  S.SetPosition(1056);
  RProject p;
  p.Lines = S.ReadInteger();
  p.InitialFiles = S.ReadInteger();
  p.TotalMismatches = S.ReadInteger();
  p.QVTreshold = S.ReadInteger();
  p.LowQualityInput = S.ReadBoolean();
  p.InvalidFileOp = S.ReadByte();
  p.AutoSaveContig = S.ReadBoolean();
  p.ShowVectors = S.ReadBoolean();
  S.ReadPadding(2);
  for (uint32_t& c : p.Colors) c = S.ReadCardinal();
  p.RulerOffset = S.ReadInteger();
  p.EditCounter = S.ReadInteger();
  for (int32_t* v : p.EngFields()) *v = S.ReadInteger();
  p.BatchType = S.ReadByte();
  p.AlignmentMode = S.ReadByte();
  S.ReadPadding(1);
  p.FixHomopolymers = S.ReadBoolean();
  p.MaximImport = S.ReadInteger();
  if (p.MaximImport <= 0) p.MaximImport = 200;
  p.TrusFastaFiles = S.ReadBoolean();
  p.RecomputeQVs = S.ReadBoolean();
  S.SetPosition(HeaderSize);

  if (p.InvalidFileOp > opMove) throw ECorrupt{"invalid-files operation " + std::to_string(p.InvalidFileOp)};
  if (p.BatchType > baBatchPtrn) throw ECorrupt{"batch type " + std::to_string(p.BatchType)};
  if (p.AlignmentMode > alMutDiff5) throw ECorrupt{"alignment mode " + std::to_string(p.AlignmentMode)};

  S.ReadStringA();  // "\r\n#EditMX"
  if (p.EditCounter < 0) throw ECorrupt{"edit counter " + std::to_string(p.EditCounter)};
  if (p.EditCounter > 0) {
    if ((int64_t{p.EditCounter} + 1) * 3 > S.Size() - S.Position())
      throw ECorrupt{"edit matrix of " + std::to_string(p.EditCounter) + " edits runs past the end"};
    ReadEdits(S, p.EditCounter + 1, p.EditMx);
  } else {
    p.EditMx.assign(1, REdit{});
  }
  S.ReadStringA();  // "\r\n#Invalid"
  p.UnAssem = ReadText(S);
  p.Invalid = ReadText(S);
  S.ReadStringA();  // "\r\n#Contig"
  p.ContigPrefix = ReadText(S);
  p.ContigExt = ReadText(S);
  S.ReadStringA();  // "\r\n#Reference"
  p.Reference = ReadText(S);
  S.ReadStringA();  // "\r\n#Log"
  p.LogData = ReadText(S);
  if (!S.ReadCheckPoint()) {
    Log.AddError("  " + FileName + " is corrupted!");
    return false;
  }
  TakeProject(p);
  InvalidFileOp = static_cast<TInvalidFileOp>(p.InvalidFileOp);
  BatchType = static_cast<TBatchType>(p.BatchType);
  AlignmentMode = static_cast<TAlignmentMode>(p.AlignmentMode);
  LowQualityInput = p.LowQualityInput;
  FixHomopolymers = p.FixHomopolymers;
  MaximImport = p.MaximImport;
  TrusFastaFiles = p.TrusFastaFiles;
  RecomputeQVs = p.RecomputeQVs;
  EngSNP = p.EngSNP;
  ViewerType = viContigAsm;
  return ReadLines(S, p.Lines, FileName);
}

bool TAsmJobPersist::ReadVersion3(TVantorMemStream& S, const std::string& FileName) {
  if (S.Size() <= 1062 || S.Size() < HeaderSizeV3) {
    Log.AddError("  " + FileName + " is not a valid project file! Size doesn't match.");
    return false;
  }
  S.SetPosition(38);
  const int32_t entries = S.ReadInteger();

  RProject p;
  S.SetPosition(SettingsV3);
  p.Lines = S.ReadInteger();
  p.InitialFiles = S.ReadInteger();
  p.TotalMismatches = S.ReadInteger();
  p.QVTreshold = S.ReadInteger();
  S.ReadPadding(1);
  p.BatchType = S.ReadByte() != 0 ? baBatchPtrn : baManual;
  p.InvalidFileOp = S.ReadByte() != 0 ? opCopy : opNothing;
  p.AutoSaveContig = S.ReadBoolean();
  const auto eng = p.EngFields();
  for (size_t k = 0; k < 9; ++k) *eng[k] = S.ReadInteger();
  p.EditCounter = S.ReadInteger();
  S.ReadPadding(1);
  p.ShowVectors = S.ReadBoolean();
  S.ReadPadding(2);
  for (uint32_t& c : p.Colors) c = S.ReadCardinal();
  S.ReadPadding(3);
  p.RulerOffset = S.ReadInteger();
  S.SetPosition(HeaderSizeV3);

  // A counter beyond the file's size comes from no real project; padding up to it would only
  // make a huge matrix of cancelled edits.
  if (p.EditCounter < 0 || p.EditCounter > S.Size()) throw ECorrupt{"edit counter " + std::to_string(p.EditCounter)};
  if (entries < 0 || int64_t{entries} * 3 > S.Size() - S.Position())
    throw ECorrupt{std::to_string(entries) + " edit matrix entries cannot fit in the " +
                   std::to_string(S.Size() - S.Position()) + " bytes left"};
  p.EditMx.assign(1, REdit{});
  if (entries > 0) ReadEdits(S, entries, p.EditMx);
  // The header's count need not match the counter: the matrix gets its length of counter + 1,
  // the surplus dropped and the missing edits cancelled. Cells that point past the counter are
  // refused with the line records.
  p.EditMx.resize(static_cast<size_t>(p.EditCounter) + 1, REdit{});
  p.UnAssem = ReadText(S);
  p.Invalid = ReadText(S);
  S.ReadStringA();
  S.ReadStringA();
  p.ContigPrefix = ReadText(S);
  p.ContigExt = ReadText(S);
  p.Reference = ReadText(S);
  p.MetaData = ReadText(S);
  p.HasMetaData = true;
  p.LogData = ReadText(S);
  S.ReadStringA();
  if (!S.ReadCheckPoint()) {
    Log.AddError("  This project file is corrupted!");
    return false;
  }
  TakeProject(p);
  InvalidFileOp = static_cast<TInvalidFileOp>(p.InvalidFileOp);
  BatchType = static_cast<TBatchType>(p.BatchType);
  if (!ReadLines(S, p.Lines, FileName)) return false;

  // What version 3 does not hold.
  LowQualityInput = false;
  AlignmentMode = alAssembly;
  ViewerType = viContigAsm;
  FixHomopolymers = true;
  MaximImport = 200;
  TrusFastaFiles = false;
  RecomputeQVs = false;
  InitEngSNP(EngSNP);
  return true;
}

void TAsmJobPersist::TakeProject(RProject& p) {
  if (std::string why = EditsProblem(p.EditMx); !why.empty()) throw ECorrupt{why};
  if (std::string why = NamingProblem(p.ContigPrefix, p.ContigExt); !why.empty()) throw ECorrupt{why};
  if (p.Lines < 0) throw ECorrupt{"line count " + std::to_string(p.Lines)};

  InitialFiles = p.InitialFiles;
  TotalMismatches = p.TotalMismatches;
  SetQVTreshold(p.QVTreshold);
  AutoSaveContig = p.AutoSaveContig;
  ShowVectors = p.ShowVectors;
  uint32_t* colors[14] = {&RainbowTextClr, &BaseColorC, &BaseColorG,    &BaseColorA,    &BaseColorT,
                          &BaseColorN,     &BaseColorGap, &FontColor,   &ColorBkg,      &ColorVector,
                          &ColorESolvedB,  &ColorEErrorB, &ColorBookmarkT, &ColorBookmarkB};
  for (size_t k = 0; k < 14; ++k) *colors[k] = p.Colors[k];
  FRulerOffset = p.RulerOffset;
  FEditCounter = p.EditCounter;
  EditMx = std::move(p.EditMx);
  EngTrim = p.EngTrim;
  EngScor = p.EngScor;
  EngAsm = p.EngAsm;
  SmplUnAssem.SetText(p.UnAssem);
  SmplInvalid.SetText(p.Invalid);
  ContigPrefix = p.ContigPrefix;
  ContigExt = p.ContigExt;
  FReferenceName = p.Reference;
  if (p.HasMetaData) MetaData = p.MetaData;
  Log.SetData(p.LogData);
}

bool TAsmJobPersist::ReadLines(TVantorMemStream& S, int Lines, const std::string& FileName) {
  if (int64_t{Lines} * (4 + MinLineRecord) > S.Size() - S.Position()) {
    Corrupted(FileName, std::to_string(Lines) + " lines cannot fit in the " + std::to_string(S.Size() - S.Position()) +
                            " bytes left");
    return false;
  }
  // Every record is read before any line is checked: a line's place in the matrix is judged
  // against the cells of all lines.
  std::vector<std::unique_ptr<TBrikObjEx>> read;
  std::string unreadable;
  for (int l = 0; l < Lines; ++l) {
    if (S.Size() - S.Position() < 4) {
      unreadable = "line " + std::to_string(l) + " is missing";
      break;
    }
    const int32_t recordSize = S.ReadInteger();
    if (recordSize < MinLineRecord || recordSize > S.Size() - S.Position()) {
      unreadable = "line " + std::to_string(l) + " has a record of " + std::to_string(recordSize) + " bytes";
      break;
    }
    TVantorMemStream record;
    record.PushData(S.Memory().substr(static_cast<size_t>(S.Position()), static_cast<size_t>(recordSize)));
    record.SetPosition(0);
    S.SetPosition(S.Position() + recordSize);

    auto s = std::make_unique<TBrikObjEx>();
    const int result = s->ReadFromStream(record);
    if (result != brkex::rrOk) {
      Log.Append(s->Log, 0);
      static const char* const Why[] = {"", "too short", "no sample container", "unknown container version", "damaged"};
      unreadable = "line " + std::to_string(l) + " cannot be read: " +
                   (result >= 1 && result <= 4 ? Why[result] : std::to_string(result));
      break;
    }
    read.push_back(std::move(s));
  }
  // The lines read so far are kept up to the first that the job could not rely on.
  const int64_t cells = CellsOf(read);
  for (size_t l = 0; l < read.size(); ++l) {
    const std::string why = LineProblem(*read[l], static_cast<int>(l), Lines, cells, FEditCounter);
    if (!why.empty()) {
      Corrupted(FileName, why);
      return false;
    }
    read[l]->Vectors.Detector = VectorDetector;
    read[l]->DetectVectors();
    Add(std::move(read[l]));
  }
  if (!unreadable.empty()) {
    Corrupted(FileName, unreadable);
    return false;
  }
  return true;
}

std::string TAsmJobPersist::Unreadable() const {
  if (std::string why = EditsProblem(EditMx); !why.empty()) return why;
  if (std::string why = NamingProblem(ContigPrefix, ContigExt); !why.empty()) return why;
  std::vector<const TBrikObjEx*> lines;
  for (int l = 0; l < Count(); ++l) lines.push_back(getBrk(l));
  const int64_t cells = CellsOf(lines);
  for (int l = 0; l < Count(); ++l)
    if (std::string why = LineProblem(*lines[static_cast<size_t>(l)], l, Count(), cells, FEditCounter); !why.empty())
      return why;
  return {};
}

// ---------------------------------------------------------------- questions

bool TAsmJobPersist::CheckDuplicateSample(const std::string& SampleName) const {
  for (int l = 0; l < Count(); ++l)
    if (SameFile(getBrk(l)->FileNameParent(), SampleName)) return true;
  return false;
}

bool TAsmJobPersist::CheckSampleIsContig(const std::string& SampleName) const {
  return SameFile(Contig()->FileNameParent(), SampleName);
}
