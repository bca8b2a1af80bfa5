/*
 * Works out what the contig grid shows for one sample line from its cells. It keeps a non-owning
 * list of overlapping samples and reads the read direction from the screen name. It also picks
 * each cell's background and text colour by a fixed priority of states. The grid reads the stored
 * ColorB and ColorT, so ComputeColor has to run again after cell states or display switches
 * change. The contig helpers treat '.' as a column outside the contig.
 */
#include "SmplBrk.h"

#include <algorithm>
#include <stdexcept>

#include "VantorAssert.h"
#include "VantorTPU.h"

namespace {
char Up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
}  // namespace

TBrikObj::TBrikObj() { ResetObj(); }

TBrikObj::~TBrikObj() = default;

// Resets only this layer; the display colours, rainbow text colour and bookmark text colour keep
// their values.
void TBrikObj::ResetObj() {
  FAsmOffset = 0;
  IsReference = false;
  IsContig = false;
  Assembled = false;
  VeciniDepleated = false;
  FRainbowBkg = false;
  VeciniList.clear();
  ContigClass = '?';
  ShowLowQvBases = true;
  ShowMutations = true;
  ShowMismatches = true;
}

void TBrikObj::Clear() {
  TBrikImport::Clear();
  ResetObj();
}

// ---------------------------------------------------------------- neighbours

void TBrikObj::vAddVecin(TBrikObj* Vecin) { VeciniList.push_back(Vecin); }

// Positions are 0-based, and erasing shifts every later neighbour down by one.
void TBrikObj::vDeleteVecin(int Poz) {
  VASSERT_MSG(Poz >= 0 && Poz < VeciniCount(), "TBrikObj.vDeleteVecin - invalid position " + std::to_string(Poz));
  VeciniList.erase(VeciniList.begin() + Poz);
}

TBrikObj* TBrikObj::vGetPtr2Vecin(int Index) const {
  VASSERT_MSG(Index >= 0 && Index < VeciniCount(), "TBrikObj.vGetPtr2Vecin - invalid index " + std::to_string(Index));
  return VeciniList[static_cast<size_t>(Index)];
}

std::string TBrikObj::vGetShortNameOf(int VecinPoz) const { return vGetPtr2Vecin(VecinPoz)->ScreenName(); }

std::string TBrikObj::vGetAllNeighbors() const {
  std::string s;
  for (size_t i = 0; i < VeciniList.size(); ++i) {
    if (i) s += ", ";
    s += VeciniList[i]->ScreenName();
  }
  return s;
}

// ---------------------------------------------------------------- direction and quality

char TBrikObj::GetDirection(int Pos) const {
  // Example: with screen name "P12_F03", Pos 5 returns 'F', and Pos 8 is past the 7 characters and
  // gives '?'.
  if (Pos <= 0) throw std::invalid_argument("Invalid orientation parameters!");
  const std::string name = ScreenName();
  if (static_cast<int>(name.size()) < Pos) return '?';
  const char c = Up(name[static_cast<size_t>(Pos) - 1]);
  return (c == 'F' || c == 'R') ? c : '?';
}

// A trimmed cell never counts as low quality, even when it is an N. An untrimmed N always does.
// Other letters count only when FQVExist is set and their QV is below EngTrim1's threshold.
bool TBrikObj::CellHasLowQV(int BasePos) const {
  const RCell c = Cell(BasePos);
  if (c.Trimmed) return false;
  if (Up(c.Base) == 'N') return true;
  return FQVExist && c.QV < EngTrim1.GoodQVTresh;
}

// ---------------------------------------------------------------- colours

uint32_t TBrikObj::LetterColor(char Letter) const {
  switch (Up(Letter)) {
    case '-': return BaseColorGap;
    case 'A': return BaseColorA;
    case 'C': return BaseColorC;
    case 'G': return BaseColorG;
    case 'T': return BaseColorT;
    case 'N': return BaseColorN;
    default: return 0x808080;
  }
}

// The first matching state wins, so the order is the priority: rainbow, bookmark, shown vector,
// mismatches, trimming, mutations, low quality, then the line type.
uint32_t TBrikObj::CellBackground(int i) const {
  const RCell& c = CellsMX[static_cast<size_t>(i)];
  if (FRainbowBkg) return LetterColor(c.Base);
  if (c.Bookmark) return ColorBookmarkB;
  if (c.Vector && VectorShow) return c.Trimmed ? BlendColors(VectorColor, 0xC0C0C0, 90) : VectorColor;
  if (ShowMismatches && c.MismStatus == msMisSolved) return c.Trimmed ? FColorESolvedGray : ColorESolvedB;
  if (ShowMismatches && c.MismStatus == msMisUnsolved) return IsReference ? 0xE970E9 : ColorEErrorB;
  if (c.Trimmed) return IsReference ? 0xD6D0D6 : 0xC0C0C0;
  if (ShowMutations && c.SnpOrig != 0) return 0xF255FF;
  if (ShowMutations && c.CtgMutation == mtIndel) return 0xE265F0;
  if (ShowMutations && c.CtgMutation == mtDifference) return 0xE960F6;
  if (ShowLowQvBases && CellHasLowQV(i)) return 0xC0D8E8;
  if (IsReference) return 0xF9C0F9;
  if (IsContig) return FAutoContigColor;
  return ColorBkg;
}

void TBrikObj::ComputeColor() {
  // Both derived colours are set before the cell loop because CellBackground reads them.
  FColorESolvedGray = ScaleColor(ColorESolvedB, 80);
  if (IsContig) {
    // The contig tint lowers red and green by 12 and raises blue by 18, clamped to 0..255. With
    // ColorBkg 0xF7F7F7, each part 247 gives 235, 235, 255, packed as 0xFFEBEB.
    uint8_t r = 0, g = 0, b = 0;
    ColorToRGBParts(ColorBkg, r, g, b);
    r = static_cast<uint8_t>(std::max(r - 12, 0));
    g = static_cast<uint8_t>(std::max(g - 12, 0));
    b = static_cast<uint8_t>(std::min(b + 18, 255));
    FAutoContigColor = uint32_t{r} | (uint32_t{g} << 8) | (uint32_t{b} << 16);
  }
  for (int i = 1; i <= NoOfBases(); ++i) {
    RCell& c = CellsMX[static_cast<size_t>(i)];
    c.ColorB = CellBackground(i);
    // Text colour priority: bookmark, rainbow text, black for a shown mutant, else the letter's
    // colour.
    if (c.Bookmark) c.ColorT = FBookmarkT;
    else if (FRainbowBkg) c.ColorT = FRainbowText;
    else if (ShowMutations && CellIsMutant(i)) c.ColorT = 0x000000;
    else c.ColorT = LetterColor(c.Base);
  }
}

// ---------------------------------------------------------------- contig line

int TBrikObj::ContigStarts() const {
  // Example: for bases ".AC.G.", ContigStarts gives 2 and ContigEnds gives 5.
  VASSERT_MSG(IsContig, "TBrikObj.ContigStarts - not the contig line");
  for (int i = 1; i <= NoOfBases(); ++i)
    if (CellsMX[static_cast<size_t>(i)].Base != '.') return i;
  VASSERT_MSG(false, "TBrikObj.ContigStarts - the contig is empty");
  return 0;
}

int TBrikObj::ContigEnds() const {
  VASSERT_MSG(IsContig, "TBrikObj.ContigEnds - not the contig line");
  for (int i = NoOfBases(); i >= 1; --i)
    if (CellsMX[static_cast<size_t>(i)].Base != '.') return i;
  VASSERT_MSG(false, "TBrikObj.ContigEnds - the contig is empty");
  return 0;
}

// Inner '.' columns are included: ".AC.G." gives "AC.G", while ContigNrOfBases counts only 3
// letters.
std::string TBrikObj::ContigBases() const {
  const int s = ContigStarts();
  const int e = ContigEnds();
  std::string out;
  out.reserve(static_cast<size_t>(e - s + 1));
  for (int i = s; i <= e; ++i) out += CellsMX[static_cast<size_t>(i)].Base;
  return out;
}

int TBrikObj::ContigNrOfBases() const {
  VASSERT_MSG(IsContig, "TBrikObj.ContigNrOfBases - not the contig line");
  int n = 0;
  for (int i = 1; i <= NoOfBases(); ++i)
    if (CellsMX[static_cast<size_t>(i)].Base != '.') ++n;
  return n;
}

// This is not const because Bases may rebuild its cache. Each step from '.' to a letter starts a
// run, so "..AC.G." gives 2.
int TBrikObj::ContigCount() {
  if (NoOfBases() == 0) return 0;
  int runs = 0;
  bool in = false;
  for (char c : Bases()) {
    const bool letter = c != '.';
    if (letter && !in) ++runs;
    in = letter;
  }
  return runs;
}

// ---------------------------------------------------------------- mismatches

int TBrikObj::MismatchesTotal() const {
  // Trimmed cells count here; Mismatches skips them.
  int n = 0;
  for (int i = 1; i <= NoOfBases(); ++i)
    if (CellsMX[static_cast<size_t>(i)].MismStatus == msMisUnsolved) ++n;
  return n;
}

int TBrikObj::Mismatches() const {
  int n = 0;
  for (int i = 1; i < NoOfBases(); ++i) {
    const RCell& c = CellsMX[static_cast<size_t>(i)];
    if (!c.Trimmed && c.MismStatus == msMisUnsolved) ++n;
  }
  return n;
}

// Example: 3 mismatches in 150 bases give 2.0; the divisor counts trimmed bases too.
double TBrikObj::MismatchesPercent() const {
  if (NoOfBases() <= 0) return 0;
  return static_cast<double>(Mismatches()) * 100.0 / NoOfBases();
}
