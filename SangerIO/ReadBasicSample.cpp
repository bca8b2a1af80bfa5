/*
 * Base sample behaviour shared by every sequence class: the file name and the parent type derived
 * from it, the FASTA comment, the bases, and the left and right detected vectors. Search and
 * SearchIupac both go through FindPattern on SearchedText, so a subclass that overrides Bases or
 * SearchedText changes what they look in. Clear resets everything except MetaData and the Detector
 * pointer, which the owner sets.
 */
#include "ReadBasicSample.h"

#include "VantorAssert.h"
#include "cIO.h"
#include "VectorProcessing.h"

namespace {

char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Only the text letter is always folded; a pattern letter with IUPAC variants is checked against
// its variant list unfolded, and any other pattern letter is folded only when IgnoreCase is set.
bool LetterMatches(char p, char t, bool Iupac, bool IgnoreCase) {
  if (IgnoreCase) t = FoldCase(t);
  if (Iupac) {
    if (const char* set = DegenerateVariants(p)) {
      for (; *set; ++set)
        if (*set == t) return true;
      return false;
    }
  }
  return (IgnoreCase ? FoldCase(p) : p) == t;
}

}  // namespace

int FindPattern(const std::string& Text, const std::string& Pattern, int Offset, bool Iupac,
                bool IgnoreCase) {
  // Offset is 1-based, so Offset 1 searches the whole text and 0, a negative value or a value past
  // the end gives 0. Example: Text "ACGTAC", Pattern "AC", Offset 2 starts at index 1, find
  // returns 4, result 5.
  if (Pattern.empty() || Offset < 1 || static_cast<size_t>(Offset) > Text.size()) return 0;
  const size_t from = static_cast<size_t>(Offset) - 1;
  if (!Iupac && !IgnoreCase) {
    const size_t at = Text.find(Pattern, from);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
  }
  // Checked before last is computed so the unsigned subtraction cannot wrap.
  if (Pattern.size() > Text.size()) return 0;
  const size_t last = Text.size() - Pattern.size();
  for (size_t i = from; i <= last; ++i) {
    size_t k = 0;
    while (k < Pattern.size() && LetterMatches(Pattern[k], Text[i + k], Iupac, IgnoreCase)) ++k;
    if (k == Pattern.size()) return static_cast<int>(i) + 1;
  }
  return 0;
}

TBasicSample::TBasicSample() {
  ResetBasic();
  // Qualified call; inside the constructor only the base version would run anyway.
  TBasicSample::VectorsClearColor();
}

TBasicSample::~TBasicSample() = default;

void TBasicSample::ResetBasic() {
  FBases.clear();
  FComment.clear();
  FFileName.clear();
  FReserved.clear();
  FParentObj = bfNone;
  IsPart = false;
  Log.Clear();
}

int TBasicSample::GetNoOfBases() const { return static_cast<int>(FBases.size()); }

void TBasicSample::SetNoOfBases(int) {
  vantor::ShowUserMessage(vantor::TMsgKind::mkError, "Placeholder!");
  VASSERT_MSG(false, "setNoBases not implemented!");
}

void TBasicSample::GenerateComment() { FComment = "> " + ScreenName(); }

void TBasicSample::Clear() {
  ResetBasic();
  VectorsClearColor();
}

void TBasicSample::VectorsClearColor() {
  for (RDetectedVector* v : {&Vectors.Left, &Vectors.Right}) {
    v->Starts = -1;
    v->Ends = -1;
    v->Name.clear();
    v->Value.clear();
  }
}

void TBasicSample::DetectVectors() {
  if (Vectors.Detector) Vectors.Detector->DetectVectors(*this);
}

int TBasicSample::Search(const std::string& SearchStr, int Offset) {
  return FindPattern(SearchedText(), SearchStr, Offset, false, false);
}

int TBasicSample::SearchIupac(const std::string& Pattern, int Offset) {
  return FindPattern(SearchedText(), Pattern, Offset, true, false);
}

void TBasicSample::SetComment(const std::string& Value) { FComment = NormalizeComment(Value); }

void TBasicSample::SetFileNameParent(const std::string& Value) {
  FFileName = Value;
  FParentObj = GetBioFileType(Value);
}

std::string TBasicSample::ShortName() const {
  const size_t slash = FFileName.find_last_of('/');
  return slash == std::string::npos ? FFileName : FFileName.substr(slash + 1);
}

std::string TBasicSample::ScreenName() const {
  const std::string name = ShortName();
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Blanks and '>' are removed anywhere, then CR and LF only at the ends, so "> \r\n" counts as
// empty but ">x" does not.
bool TBasicSample::CommentIsEmpty() const {
  std::string s;
  for (char c : FComment)
    if (c != ' ' && c != '>') s += c;
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == '\r' || s[b] == '\n')) ++b;
  while (e > b && (s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
  return b == e;
}

std::string TBasicSample::DetectedVectors() const {
  // Without a detector the result is empty even if Starts were set; with both ends found the names
  // are joined by ", ".
  if (!Vectors.Detector) return {};
  std::string out;
  if (Vectors.Left.Starts > 0) out = Vectors.Left.Name;
  if (Vectors.Right.Starts > 0) {
    if (Vectors.Left.Starts > 0) out += ", ";
    out += Vectors.Right.Name;
  }
  return out;
}
