/*
 * Parses GenBank flat-file records into TBank fields, and builds names and FASTA output from them.
 * TMultiGbk::LoadFromFile reads a whole file into FRawText and cuts it after each line starting
 * with "//". Each slice goes to a new TGbkObj through AssignBody, which stores the lines and runs
 * Parse at once, so Fields always mirror FBody. Parse walks the lines once, matching field names
 * in the first 12 columns. GenerateNameFromField joins the parsed fields as the NameUse_ switches
 * allow, and the SaveAsFasta methods write ORIGIN through a TFastaObj. Parse messages go to
 * Notifier when it is set, otherwise to the record's Log, which TMultiGbk appends to its own.
 */
#include "ReadGBK.h"

#include <array>
#include <exception>

#include "ReadFasta.h"
#include "SeqText.h"
#include "VantorAssert.h"
#include "VantorTPU.h"

namespace {

// Limit on the full output path, checked by SaveAsFasta_AutoName.
constexpr size_t MaxPathBytes = 4095;  // a whole path
// A line starting with these twelve blanks continues the previous field's value; valueCont relies
// on this.
const std::string kBlanks12(12, ' ');

// A line is a field line when its first 12 characters, blanks removed, are the field's name.
bool IsField(const std::string& Line, std::string_view Name) {
  // At most 12 characters are kept, so key cannot overflow. For example, "  ORGANISM  Homo" gives
  // "  ORGANISM  " as its first 12 characters and "ORGANISM" as its key.
  char key[12];
  size_t k = 0;
  for (size_t i = 0; i < 12 && i < Line.size(); ++i)
    if (Line[i] != ' ') key[k++] = Line[i];
  return std::string_view(key, k) == Name;
}

// GenBank values start at column 12 (0-based); a line of 12 characters or fewer has an empty
// value.
std::string Value(const std::string& Line) { return Line.size() > 12 ? Line.substr(12) : std::string(); }

// Only ASCII A-Z change, each by +32 to its lower-case form.
std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

bool StartsWith(const std::string& s, std::string_view p) { return s.compare(0, p.size(), p) == 0; }

// Upper-case code of the letters a sequence keeps, 0 for everything dropped.
const std::array<char, 256>& SeqLetters() {
  // Built once on first use. Each of the 15 letters maps from both cases to its upper case;
  // digits, blanks and any other byte map to 0 and are dropped.
  static const std::array<char, 256> table = [] {
    std::array<char, 256> t{};
    for (char c : std::string_view("ABCDGHKMNRSTVWY")) {
      t[static_cast<unsigned char>(c)] = c;
      t[static_cast<unsigned char>(c + 32)] = c;
    }
    return t;
  }();
  return table;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TGbkObj
// ---------------------------------------------------------------------------------------------
TGbkObj::TGbkObj() { TGbkObj::Clear(); }

// Switches go back to on, matching their in-class defaults, and the parsed fields are emptied
// along with the body.
void TGbkObj::Clear() {
  TBasicSample::Clear();
  NameUse_Strain = NameUse_Clone = NameUse_Isolate = NameUse_Gene = NameUse_Product = true;
  NameUse_Organism = NameUse_Version = NameUse_Definit = IgnoreProduct = true;
  FBody.clear();
  ClearStructure();
}

// Value-initialising TBank empties every string, so a reparse never keeps fields from an earlier
// body.
void TGbkObj::ClearStructure() { Fields = TBank{}; }

void TGbkObj::GenerateComment() { SetComment("> " + GenerateNameFromField()); }

void TGbkObj::Notify(vantor::TMsgKind Kind, const std::string& Text) {
  // A set Notifier takes every message, and nothing reaches Log.
  if (Notifier) {
    Notifier(Kind, Text);
    return;
  }
  switch (Kind) {
    case vantor::TMsgKind::mkInfo: Log.AddInfo(Text); break;
    case vantor::TMsgKind::mkWarning: Log.AddWarn(Text); break;
    case vantor::TMsgKind::mkError: Log.AddError(Text); break;
  }
}

void TGbkObj::AssignBody(std::vector<std::string> Lines) {
  // Lines is taken by value so callers can move their slice in; parsing at once keeps Fields in
  // step with FBody.
  FBody = std::move(Lines);
  Parse();
}

// The value of a quoted qualifier: on its own line, or on that line and the next one.
std::string TGbkObj::Qualifier(const std::vector<std::string>& List, const std::string& Key) {
  // The first line holding Key with a closed quote wins. `/gene="abc"` gives "abc".
  // `/product="long name` followed by `part"` gives "long namepart": the next line's text up to
  // its quote is appended with no separator.
  for (size_t i = 0; i < List.size(); ++i) {
    const std::string& line = List[i];
    const size_t at = line.find(Key);
    if (at == std::string::npos) continue;
    const size_t open = line.find('"', at);
    // Without a quote, the text after the key is returned trimmed.
    if (open == std::string::npos) return seqtext::Trimmed(line.substr(at + Key.size()));  // unquoted value
    const size_t close = line.find('"', open + 1);
    if (close != std::string::npos) return line.substr(open + 1, close - open - 1);
    if (i + 1 < List.size()) {
      const size_t next = List[i + 1].find('"');
      if (next != std::string::npos) return line.substr(open + 1) + List[i + 1].substr(0, next);
    }
    // When neither line closes the quote, an error is reported and the search goes on to later
    // lines.
    Notify(vantor::TMsgKind::mkError, "[ERROR in FEATURES_SubFields]  Can't find field delimiter for " + Key);
  }
  return {};
}

void TGbkObj::Parse() {
  // Clear first so that a shorter body cannot leave earlier fields behind.
  ClearStructure();
  const std::vector<std::string>& b = FBody;
  const size_t n = b.size();
  // The value of line a, followed by one continuation line when there is one.
  const auto valueCont = [&](size_t a) {
    std::string v = Value(b[a]);
    if (a + 1 < n && b[a + 1] != "//" && StartsWith(b[a + 1], kBlanks12)) v += " " + Value(b[a + 1]);
    return v;
  };

  for (size_t a = 0; a < n; ++a) {
    const std::string& line = b[a];
    // Skips blank lines and the "//" terminator.
    if (line.empty() || line[0] == '/') continue;
    if (IsField(line, "VERSION")) {
      // The accession.version; the GI number, when the line has one, is left out.
      const std::string v = Value(line);
      // "AB000001.1  GI:123" keeps "AB000001.1".
      Fields.VERSION = v.substr(0, v.find(' '));
    } else if (IsField(line, "SOURCE")) {
      Fields.SOURCE.default_ = valueCont(a);
      // The lineage is the line after ORGANISM and must begin with one of three kingdoms (compared
      // in lower case). SOURCE.organism therefore holds the lineage, with one continuation line,
      // and not the name on the ORGANISM line.
      if (a + 2 < n && IsField(b[a + 1], "ORGANISM")) {
        const std::string lineage = LowerAscii(Value(b[a + 2]));
        if (StartsWith(lineage, "bacteria; ") || StartsWith(lineage, "archaea; ") ||
            StartsWith(lineage, "eukarya; ")) {
          std::string org = valueCont(a + 2);
          // Drops the period that ends the lineage.
          if (!org.empty() && org.back() == '.') org.pop_back();
          Fields.SOURCE.organism = org;
        }
      }
    } else if (IsField(line, "FEATURES")) {
      // end stops at the first ORIGIN line or at the last line; the lines between FEATURES and end
      // form the list.
      size_t end = a + 1;  // the list ends before the next ORIGIN line or the record's last line
      while (end < n - 1 && !IsField(b[end], "ORIGIN")) ++end;
      std::vector<std::string> list;
      list.reserve(end - a);
      // Columns 0-19 hold the feature key, so they are cut and each qualifier starts at column 0;
      // short lines become empty entries.
      for (size_t k = a + 1; k < end; ++k) list.push_back(b[k].size() > 20 ? b[k].substr(20) : std::string());
      TFeatures& f = Fields.FEATURES;
      // Each qualifier takes its first match in the whole table, so a record with several genes
      // keeps only the first /gene= value, and likewise for the others.
      f.organism = Qualifier(list, "/organism=");
      f.strain = Qualifier(list, "/strain=");
      f.isolate = Qualifier(list, "/isolate=");
      f.clone = Qualifier(list, "/clone=");
      f.gene = Qualifier(list, "/gene=");
      f.product = Qualifier(list, "/product=");
    } else if (IsField(line, "DEFINITION")) {
      Fields.DEFINITION = Value(line);
    } else if (IsField(line, "ORIGIN")) {
      // The ORIGIN line may carry a note of its own; the bases start on the next line.
      const auto& keep = SeqLetters();
      // On each sequence line the first 10 columns (position number and blanks) are skipped. "
      // 61 acgtnnacgt" yields "ACGTNNACGT".
      std::string seq;
      size_t k = a + 1;
      for (; k < n && b[k] != "//"; ++k) {
        const std::string& s = b[k];
        for (size_t c = 10; c < s.size(); ++c)
          if (const char up = keep[static_cast<unsigned char>(s[c])]) seq += up;
      }
      Fields.ORIGIN = std::move(seq);
      // With a = k - 1, the loop's ++a lands on the "//" line or past the end, so sequence lines
      // are never tested as fields.
      a = k - 1;  // sequence lines hold no fields
    }
  }
}

// Always emits the warning, then treats the whole file as one body, however many "//" lines it
// has.
bool TGbkObj::LoadFromFile(const std::string& FullFileName) {
  Notify(vantor::TMsgKind::mkWarning,
         ExpandCRLF("TGbkObj.LoadFromFile CRLF Not implemented yet! CRLF Please use the TMultiGbk object to load "
                    "files from disk."));
  Clear();
  try {
    std::string text, why;
    if (!seqtext::ReadText(FullFileName, text, why)) {
      Log.AddError("File cannot be loaded. " + why);
      return false;
    }
    SetFileNameParent(FullFileName);
    std::vector<std::string> lines;
    for (std::string_view l : seqtext::SplitLines(text, false)) lines.emplace_back(l);
    AssignBody(std::move(lines));
    return true;
  } catch (const std::exception& e) {
    Log.AddError(std::string("File cannot be loaded. ") + e.what());
    return false;
  }
}

// The comment is set only when non-empty; on failure the FASTA writer's messages are copied into
// this log.
bool TGbkObj::SaveAsFasta(const std::string& FullFileName) {
  TFastaObj fasta;
  fasta.SetBases(Fields.ORIGIN);
  if (!Comment().empty()) fasta.SetComment(Comment());
  if (fasta.SaveAsFasta(FullFileName)) return true;
  Log.Append(fasta.Log, 0);
  return false;
}

// The record takes the new file name even when the length check then refuses it. The 6 counts
// ".FASTA".
bool TGbkObj::SaveAsFasta_AutoName(const std::string& Folder) {
  const std::string name = GenerateNameFromField();
  const std::string path = TrailDelimiter(Folder) + name + ".FASTA";
  SetFileNameParent(path);
  if (name.size() + 6 > seqtext::MaxNameBytes || path.size() > MaxPathBytes) {
    Log.AddWarn(" File name is too long: " + path);
    return false;
  }
  TFastaObj fasta;
  fasta.SetBases(Fields.ORIGIN);
  // The comment is the bare name, without the "> " that GenerateComment adds.
  fasta.SetComment(name);
  if (fasta.SaveAsFasta(path)) return true;
  Log.Append(fasta.Log, 0);
  return false;
}

// Parts are separated by two blanks. With organism "Homo sapiens", gene "COX1", a product and
// version "AB000001.1", the product is hidden and s is "Homo sapiens  COX1  AB000001.1" before
// CorrectFilename.
std::string TGbkObj::GenerateNameFromField() const {
  const TFeatures& f = Fields.FEATURES;
  std::string s;
  if (NameUse_Organism && !f.organism.empty()) s += f.organism;
  if (NameUse_Definit && !Fields.DEFINITION.empty()) s += "  " + Fields.DEFINITION;
  if (NameUse_Strain && !f.strain.empty()) s += "  strain " + f.strain;
  if (NameUse_Clone && !f.clone.empty()) s += "  clone " + f.clone;
  if (NameUse_Isolate && !f.isolate.empty()) s += "  isolate " + f.isolate;
  if (NameUse_Gene && !f.gene.empty()) s += "  " + f.gene;
  // The product is hidden only when the gene was actually added to the name.
  const bool productHidden = !f.gene.empty() && IgnoreProduct && NameUse_Gene;
  if (NameUse_Product && !f.product.empty() && !productHidden) s += "  " + f.product;
  if (NameUse_Version && !Fields.VERSION.empty()) s += "  " + Fields.VERSION;
  return CorrectFilename(s, ' ');
}

// Ignores the NameUse_ switches. The first word of the file name is followed directly by VERSION,
// with no separator.
std::string TGbkObj::GenerateNameFromFile(const std::string& Nume) const {
  const TFeatures& f = Fields.FEATURES;
  std::string s = f.organism;
  if (!f.strain.empty()) s += " strain " + f.strain;
  if (!f.clone.empty()) s += " clone " + f.clone;
  if (!f.isolate.empty()) s += " isolate " + f.isolate;
  const std::string name = ExtractNameNoExt(Nume);
  s += " [] " + name.substr(0, name.find(' ')) + Fields.VERSION;
  return CorrectFilename(s, ' ');
}

// ---------------------------------------------------------------------------------------------
// TMultiGbk
// ---------------------------------------------------------------------------------------------
TMultiGbk::TMultiGbk() = default;
TMultiGbk::~TMultiGbk() = default;

// Records are owned through unique_ptr, so clearing List frees them.
void TMultiGbk::Clear() {
  FFileName.clear();
  Log.Clear();
  FRawText.clear();
  List.clear();
}

TGbkObj* TMultiGbk::getBank(int Index) const {
  VASSERT_MSG(Index >= 0 && Index < Count(), "TMultiGbk.getBank - Index: " + Int2Str(Index));
  return List[static_cast<size_t>(Index)].get();
}

// The replaced record is destroyed.
void TMultiGbk::setBank(int Index, std::unique_ptr<TGbkObj> Gbk) {
  VASSERT_MSG(Index >= 0 && Index < Count(), "TMultiGbk.setBank - Index: " + Int2Str(Index));
  List[static_cast<size_t>(Index)] = std::move(Gbk);
}

// Existence and type are checked before FFileName is set, so a rejected path leaves the name
// empty.
bool TMultiGbk::LoadFromFile(const std::string& FullFileName) {
  Clear();
  if (!FileExists(FullFileName)) {
    Log.AddError("File does not exist!");
    return false;
  }
  if (!IsGBK(FullFileName)) {
    Log.AddError("Invalid file type.");
    return false;
  }
  try {
    FFileName = FullFileName;
    std::string text, why;
    if (!seqtext::ReadText(FullFileName, text, why)) {
      Log.AddError("File cannot be loaded. " + why);
      return false;
    }
    const auto views = seqtext::SplitLines(text, false);
    FRawText.reserve(views.size());
    for (std::string_view v : views) FRawText.emplace_back(v);
    // FRawText holds its own copies, so the file text is released.
    text.clear();
    text.shrink_to_fit();

    bool ended = false;
    size_t first = 0;
    // Any line beginning with "//" ends a record, and the record spans first..i inclusive. Lines
    // after the last terminator belong to no record.
    for (size_t i = 0; i < FRawText.size(); ++i) {
      if (FRawText[i].compare(0, 2, "//") != 0) continue;
      ended = true;
      auto rec = std::make_unique<TGbkObj>();
      // Notifier is copied before AssignBody so that parse messages already use it.
      rec->Notifier = Notifier;
      rec->SetFileNameParent(FullFileName);
      rec->AssignBody(std::vector<std::string>(FRawText.begin() + static_cast<long>(first),
                                               FRawText.begin() + static_cast<long>(i) + 1));
      first = i + 1;
      if (rec->Log.Count() > 0) Log.Append(rec->Log, 0);
      // A record with fewer than 5 bases consumes its lines but is dropped with a warning.
      if (rec->NoOfBases() < 5) Log.AddWarn("Part contains no bases!");
      else List.push_back(std::move(rec));
    }
    // With no terminator at all, nothing was parsed and the load fails.
    if (!ended) {
      Log.AddError("Cannot find end of the file.");
      return false;
    }
    // With several records, each name gets a "[k] " prefix padded to the width the last index
    // needs, and the record is marked IsPart; a single record keeps its plain name.
    if (Count() > 1) {
      const int last = Count() - 1;
      for (int k = 0; k < Count(); ++k) {
        TGbkObj& r = *List[static_cast<size_t>(k)];
        r.IsPart = true;
        r.SetFileNameParent(PrefixFileName(r.FileNameParent(), "[" + LeadingZerosAuto(Int2Str(k), last) + "] "));
      }
    } else if (Count() == 0) {
      // Terminators were found, but every record was dropped for having too few bases.
      Log.AddError("File is invalid or empty.");
    }
    return Count() > 0;
  } catch (const std::exception& e) {
    Log.AddError(std::string("File cannot be loaded. ") + e.what());
    return false;
  }
}
