#pragma once
// A sample as one line of an assembly: its column offset, the samples it overlaps, whether it
// is the reference or the contig line, and the colours the contig grid paints its cells with.
// The colours are worked out once per cell by a fixed order of states and kept in the cells,
// so the grid only reads them.
#include <cstdint>
#include <string>
#include <vector>

#include "SmplBrkImport.h"

class TBrikObj : public TBrikImport {
public:
  TBrikObj();
  ~TBrikObj() override;

  void Clear() override;

  int32_t AsmOffset() const { return FAsmOffset; }
  void SetAsmOffset(int32_t Value) { FAsmOffset = Value; }
  int32_t AsmEnd() const { return FAsmOffset + NoOfBases() - 1; }

  // --- neighbours (0-based positions; the samples are not owned) ---
  void vAddVecin(TBrikObj* Vecin);
  void vDeleteVecin(int PozVecinuluiInLista);
  TBrikObj* vGetPtr2Vecin(int IndexInLista) const;
  std::string vGetShortNameOf(int VecinPoz) const;
  std::string vGetAllNeighbors() const;
  int VeciniCount() const { return static_cast<int>(VeciniList.size()); }
  void ClearVecini() { VeciniList.clear(); }

  // Read direction from the file name: the character at 1-based DirectionChrPos of the screen
  // name, upper-cased, when it is F or R; else '?'. Position 0 (or below) throws.
  char GetDirection(int DirectionChrPos) const;
  bool CellHasLowQV(int BasePos) const;
  void ComputeColor();

  // --- contig line (IsContig only) ---
  int ContigStarts() const;
  int ContigEnds() const;
  std::string ContigBases() const;
  int ContigNrOfBases() const;
  // Runs of letters other than '.' in the bases; any line.
  int ContigCount();

  int MismatchesTotal() const;
  int Mismatches() const;
  double MismatchesPercent() const;

  uint32_t RainbowTextClr() const { return FRainbowText; }
  void SetRainbowTextClr(uint32_t Value) { FRainbowText = Value; }
  bool RainbowBkg() const { return FRainbowBkg; }
  void SetRainbowBkg(bool Value) { FRainbowBkg = Value; }
  uint32_t ColorBookmarkT() const { return FBookmarkT; }
  void SetColorBookmarkT(uint32_t Value) { FBookmarkT = Value; }
  uint32_t AutoContigColor() const { return FAutoContigColor; }
  uint32_t ColorESolvedGray() const { return FColorESolvedGray; }

  // Colours are $00BBGGRR values.
  uint32_t ColorBkg = 0xF7F7F7;
  uint32_t ColorESolvedB = 0x3EE5E5;
  uint32_t ColorEErrorB = 0xAAAAF2;
  uint32_t ColorBookmarkB = 0x000000;
  uint32_t FontColor = 0x000000;
  uint32_t BaseColorC = 0, BaseColorG = 0, BaseColorA = 0, BaseColorT = 0, BaseColorN = 0, BaseColorGap = 0;
  uint32_t ColorSelectedB = 0x008000;
  bool ShowLowQvBases = true;
  bool ShowMutations = true;
  bool ShowMismatches = true;
  bool IsReference = false;
  bool IsContig = false;
  std::vector<TBrikObj*> VeciniList;  // not owning
  bool VeciniDepleated = false;
  char ContigClass = '?';
  bool Assembled = false;

protected:
  uint32_t LetterColor(char Letter) const;
  uint32_t CellBackground(int i) const;

private:
  void ResetObj();

  uint32_t FAutoContigColor = 0;
  uint32_t FColorESolvedGray = 0;
  uint32_t FRainbowText = 0x0078FF;
  bool FRainbowBkg = false;
  int32_t FAsmOffset = 0;
  uint32_t FBookmarkT = 0xFFFFFF;
};
