/*
 * Loads one FASTA, SEQ or TXT record into a TBasicSample and writes it back. Loading clears the
 * object, checks the file, picks the comment line, gathers the bases of the first record and
 * cleans them through SetBases, whose byte table drops layout and gap characters and maps every
 * other byte not accepted by IsDnaLetter to 'N'. The save methods set the file name or format
 * first and report write failures in Log.
 */
#include "ReadFasta.h"

#include <array>
#include <exception>

#include "SeqText.h"
#include "VantorTPU.h"
#include "cIO.h"

TFastaObj::TFastaObj() = default;

void TFastaObj::Clear() {
  TBasicSample::Clear();
  FFileFormat = bfNone;
}

namespace {

// What SetBases makes of each byte: 0 drops it (blanks, line breaks, digits, gaps), anything
// else is the byte to keep. One table pass does what ReplaceInvalidBases and RemoveGaps do in two.
const std::array<char, 256>& BaseMap() {
  // Built once on first use; the local static gives one table for the whole process.
  static const std::array<char, 256> map = [] {
    std::array<char, 256> m{};
    for (int c = 0; c < 256; ++c) {
      const char ch = static_cast<char>(c);
      if (ch == ' ' || ch == '\r' || ch == '\n' || ch == '-' || (ch >= '0' && ch <= '9')) m[static_cast<size_t>(c)] = 0;
      else m[static_cast<size_t>(c)] = IsDnaLetter(ch) ? ch : 'N';
    }
    return m;
  }();
  return map;
}

}  // namespace

void TFastaObj::SetBases(const std::string& Value) {
  const auto& map = BaseMap();
  // Sized for the worst case, filled through n and shrunk once; e.g. "AC-G\r\n12T" keeps A, C, G
  // and T and ends as "ACGT".
  std::string out(Value.size(), '\0');
  size_t n = 0;
  for (const char c : Value)
    if (const char m = map[static_cast<unsigned char>(c)]) out[n++] = m;
  out.resize(n);
  FBases = std::move(out);
}

void TFastaObj::RemoveAllGaps() { SetBases(RemoveGaps(FBases)); }

bool TFastaObj::LoadFromFile(const std::string& FullFileName) {
  // Cleared first, so a failed load keeps no bases or comment from an earlier file, only the error
  // in Log.
  Clear();
  try {
    if (!FileExists(FullFileName)) {
      Log.AddError("The file does not exist or it is not valid!");
      return false;
    }
    if (!IsTextSequence(FullFileName)) {
      Log.AddError("Unsupported file type!");
      return false;
    }
    SetFileNameParent(FullFileName);

    std::string text, why;
    if (!seqtext::ReadText(FullFileName, text, why)) {
      Log.AddError("Cannot load sample. " + why);
      return false;
    }
    if (text.empty()) {
      Log.AddError("This FASTA file is blank");
      return false;
    }
    const auto lines = seqtext::SplitLines(text, true);
    size_t headers = 0;
    for (const auto& l : lines)
      if (seqtext::HasGt(l)) ++headers;
    if (headers > 1) Log.AddWarn("This FASTA file has no comments");

    size_t i = 0;
    // With several headers the lines before the first '>' line are skipped, and the loop cannot
    // run off the end because such a line exists; with one header or none only the first line is
    // tested as the comment.
    if (headers > 1)  // several records: the first one, as TMultiFasta would read it
      while (!seqtext::HasGt(lines[i])) ++i;
    if (i < lines.size() && seqtext::HasGt(lines[i])) {
      SetComment(std::string(lines[i]));
      ++i;
    } else {
      GenerateComment();
    }

    std::string seq;
    seq.reserve(text.size());
    for (; i < lines.size(); ++i) {
      // Reading stops at the next header only when the file has several; with a single header
      // every later line goes to AppendBases.
      if (headers > 1 && seqtext::HasGt(lines[i])) break;
      seqtext::AppendBases(seq, lines[i], true);
    }
    SetBases(ReplaceInvalidBases(TrimEndNs(seq), AllowProtein));
    if (FBases.empty()) {
      Log.AddError("The file contains no bases! ");
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    Log.AddError(std::string("Cannot load sample. ") + e.what());
    return false;
  }
}

bool TFastaObj::WriteBytes(const std::string& FileName, const std::string& Data) {
  if (StringToFileA(FileName, Data, 1, true)) return true;
  Log.AddError("Cannot write file: " + FileName);
  return false;
}

bool TFastaObj::SaveAsFasta(const std::string& sFileName) {
  SetFileNameParent(sFileName);
  // The name is set just before, so a generated comment uses the screen name of the new file.
  if (CommentIsEmpty()) GenerateComment();
  return WriteBytes(sFileName, Comment() + " " + MetaData + "\r\n" + WrapString(FBases, RowLength));
}

bool TFastaObj::SaveBare(const std::string& sFileName, TBioFileType Kind) {
  // Recorded before writing, so FileFormat changes even when the write fails.
  FFileFormat = Kind;
  return WriteBytes(sFileName, FBases);
}

bool TFastaObj::SaveAsSEQ(const std::string& sFileName) { return SaveBare(sFileName, bfSEQ); }

bool TFastaObj::SaveAsTxt(const std::string& sFileName) { return SaveBare(sFileName, bfTXT); }

bool TFastaObj::Save2() { return SaveAsFasta(FileNameParent()); }

bool TFastaObj::Save_AutoDetect() {
  const std::string name = FileNameParent();
  if (!CanWriteToMsg(name)) {
    Log.AddError("Cannot write file: " + name);
    return false;
  }
  // The extension tests run in this order and the first match decides the format.
  if (IsFASTA(name)) return SaveAsFasta(name);
  if (IsSEQ(name)) return SaveAsSEQ(name);
  if (IsTXT(name)) return SaveAsTxt(name);
  const std::string why = "File type not supported.\r\n" + name;
  vantor::ShowUserMessage(vantor::TMsgKind::mkError, "TFastaObj.Save_AutoDetect\r\n" + why);
  Log.AddError(why);
  return false;
}
