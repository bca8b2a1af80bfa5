/*
 * Reads a text file of many FASTA records into a list of owned TFastaObj samples and writes them
 * back, either as one file or as one file per sample. LoadFromFile walks the lines with a cursor,
 * turning each '>' line and the lines after it into a sample, dropping samples of fewer than four
 * bases and, when more than one header was met, marking the samples as parts and prefixing their
 * names with a bracketed index. GetAllSequences builds the combined text that Save writes;
 * Split2Fasta builds each file name from the Name_ options and saves through
 * TFastaObj::SaveAsFasta.
 */
#include "ReadFastaM.h"

#include <algorithm>
#include <exception>
#include <new>

#include "SeqText.h"
#include "VantorAssert.h"
#include "VantorTPU.h"
#include "cIO.h"

namespace {

// At most MaxBytes bytes of s, never cutting a UTF-8 character in two.
std::string CutBytes(const std::string& s, long MaxBytes) {
  if (MaxBytes <= 0) return {};
  if (s.size() <= static_cast<size_t>(MaxBytes)) return s;
  size_t n = static_cast<size_t>(MaxBytes);
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n);
}

}  // namespace

TMultiFasta::TMultiFasta() = default;
TMultiFasta::~TMultiFasta() = default;

void TMultiFasta::Clear() {
  FFileName.clear();
  FreeAllObjects();
  Log.Clear();
}

void TMultiFasta::FreeAllObjects() {
  while (!List.empty()) List.pop_back();
}

void TMultiFasta::SetCapacity(int Total) {
  if (Total > 0) List.reserve(static_cast<size_t>(Total));
}

void TMultiFasta::Add(std::unique_ptr<TFastaObj> Fasta) { List.push_back(std::move(Fasta)); }

TFastaObj* TMultiFasta::Add(const std::string& FullFileName, const std::string& Bases, const std::string& Comments) {
  auto f = std::make_unique<TFastaObj>();
  f->SetFileNameParent(FullFileName);
  f->RowLength = RowLength;
  f->SetComment(Comments);
  f->SetBases(Bases);
  List.push_back(std::move(f));
  return List.back().get();
}

TFastaObj* TMultiFasta::getFasta(int Index) const {
  VASSERT_MSG(Index >= 0 && Index < Count(), "TMultiFasta.getFasta - Index: " + Int2Str(Index));
  return List[static_cast<size_t>(Index)].get();
}

bool TMultiFasta::LoadFromFile(const std::string& FullFileName, bool CleanSeq) {
  Clear();
  try {
    if (!FileExists(FullFileName)) {
      Log.AddError("The file does not exist\r\n" + FullFileName);
      return false;
    }
    if (!IsTextSequence(FullFileName)) {
      Log.AddError("Only the following Fasta formats are supported: fasta, fa, fas, fst, fsa, fsta, seq, txt.\r\n" +
                   FullFileName);
      return false;
    }
    FFileName = FullFileName;

    std::string text, why;
    if (!seqtext::ReadText(FullFileName, text, why)) {
      Log.AddError("Cannot read file: " + FullFileName + "\r\n" + why);
      text.clear();
    }
    // A read failure only logs and empties the text, so it also ends here, with "File is empty"
    // after the read error.
    if (text.empty()) {
      Log.AddError("File is empty");
      return false;
    }
    // Records are the lines holding a '>' (a '>' inside a comment starts nothing). Lines are
    // walked in place rather than listed: big files hold millions of them.
    const bool anyHeader = text.find('>') != std::string::npos;
    long headers = 0;  // header lines met
    seqtext::TLineCursor cur(text);
    std::string_view line;
    bool have = cur.Next(line);
    // Lines before the first '>' line belong to no record and are skipped.
    if (anyHeader)
      while (have && !seqtext::HasGt(line)) have = cur.Next(line);
    std::string bases;
    // Without any '>' the whole file is one record with an empty comment and headers stays 0, so
    // no sample is marked as a part. Example: lines ">a", "ACGT", ">b", "GGGG" count the first
    // header on the first pass and the second when the loop returns on ">b", then read b and stop
    // with headers 2.
    for (bool first = true;; first = false) {
      // Each record after the first starts at a '>' line; one that is the last line starts none.
      if (have && !first) ++headers;  // the '>' line that ended the previous record
      if (!first && !(have && cur.HasMore())) break;
      std::string comment;
      if (anyHeader) {
        if (first) ++headers;
        comment = std::string(line);
        have = cur.Next(line);
      }
      bases.clear();
      for (; have && !seqtext::HasGt(line); have = cur.Next(line)) seqtext::AppendBases(bases, line, false);
      try {
        auto f = std::make_unique<TFastaObj>();
        f->SetFileNameParent(FullFileName);
        f->RowLength = RowLength;
        f->SetComment(comment);
        // SetBases replaces what is not DNA and drops the gaps, so cleaning adds only the cut
        // of the end Ns (and, for proteins, their own replacement first).
        if (!CleanSeq) f->SetBases(bases);
        else if (!AllowProtein) f->SetBases(TrimEndNs(bases));
        else f->SetBases(ReplaceInvalidBases(TrimEndNs(bases), true));
        // Samples under four bases are dropped with a warning, so Count can be lower than the
        // number of records.
        if (f->NoOfBases() < 4) Log.AddWarn("One of the sub-samples of this MultiFasta file is empty.");
        else List.push_back(std::move(f));
      } catch (const std::bad_alloc&) {
        // Rethrown so that running out of memory reaches the outer handler and ends the whole load
        // instead of skipping one record.
        throw;
      } catch (const std::exception&) {
        Log.AddError("One of the sub-samples of this MultiFasta file is invalid.");
      }
    }

    // Numbering is 0-based, padded by LeadingZerosAuto against the last index, and covers only the
    // kept samples, so dropped records leave no gaps.
    if (headers > 1) {
      const int last = Count() - 1;
      for (int k = 0; k < Count(); ++k) {
        TFastaObj& f = *List[static_cast<size_t>(k)];
        f.IsPart = true;
        f.SetFileNameParent(PrefixFileName(f.FileNameParent(), "[" + LeadingZerosAuto(Int2Str(k), last) + "] "));
      }
    }
    return Count() > 0;
  } catch (const std::bad_alloc&) {
    Log.AddError("Not enough resources available to process this MultiFasta file.\r\n" + FullFileName);
    return false;
  } catch (const std::exception& e) {
    Log.AddError("File cannot be loaded. " + FullFileName + "\r\n" + e.what());
    return false;
  }
}

std::string TMultiFasta::GetAllSequences() const {
  const std::string sep = ExtraSeparator ? "\r\n\r\n" : "\r\n";
  size_t size = 0;
  // The 6 covers the CR LF after the comment plus the longest separator of 4 bytes; the total is
  // only a reserve hint.
  for (const auto& f : List) size += f->Comment().size() + f->NoOfBases() + 6;
  std::string out;
  out.reserve(size);
  for (const auto& f : List) {
    if (!NoComments) {
      out += f->Comment();
      out += "\r\n";
    }
    out += f->Bases();
    out += sep;
  }
  return out;
}

bool TMultiFasta::SaveToFile(const std::string& FullFileName) {
  FFileName = FullFileName;
  return Save();
}

bool TMultiFasta::Save() {
  if (StringToFileA(FFileName, GetAllSequences(), 1, true)) return true;
  Log.AddError("Cannot write file: " + FFileName);
  return false;
}

bool TMultiFasta::Split2Fasta() {
  if (OutputFolder.empty() || ForceFolder(OutputFolder) < 0) {
    const std::string why = "Cannot create folder:\r\n" + OutputFolder;
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, why);
    Log.AddError(why);
    return false;
  }
  const std::string folder = TrailDelimiter(OutputFolder);
  Name_CustomName = CorrectFilename(Name_CustomName, '_');
  bool result = false;
  for (int i = 0; i < Count(); ++i) {
    TFastaObj& f = *List[static_cast<size_t>(i)];
    // The increment is 1-based and added only with more than one sample, unlike the 0-based prefix
    // that LoadFromFile puts on names.
    const std::string orig = Name_UseOrigName ? ExtractNameNoExt(f.FileNameParent()) : std::string();
    const std::string inc =
        (Name_UseIncrement && Count() > 1) ? " " + LeadingZerosAuto(Int2Str(i + 1), Count()) : std::string();
    std::string comm;
    if (Name_UseComments) {
      std::string c = seqtext::Trimmed(f.Comment());
      c.erase(std::remove(c.begin(), c.end(), '>'), c.end());
      c = seqtext::Trimmed(CorrectFilename(seqtext::Trimmed(c), '_'));
      // The whole name, with the blank before the comment, stays within one file name's limit.
      const long room = static_cast<long>(seqtext::MaxNameBytes) -
                        static_cast<long>((orig + Name_CustomName + inc + ".Fasta").size()) - 1;
      comm = " " + CutBytes(c, room);
    }
    const std::string target = folder + seqtext::Trimmed(orig + Name_CustomName + comm + inc + ".Fasta");
    result = f.SaveAsFasta(target);
    // Stops at the first failed save and copies that sample's log; an empty list returns false.
    if (!result) {
      Log.Append(f.Log, 0);
      break;
    }
  }
  return result;
}

void TMultiFasta::UseNameAsComment() {
  for (auto& f : List) f->SetComment(ExtractNameNoExt(f->FileNameParent()));
}
