#pragma once
// Where a chromatogram viewer puts things: the window of trace samples in view, the cursor and
// the left margin it may open, the scale of the peaks, and the rectangles of the marks. Kept
// apart from the drawing so the arithmetic is checked without a display.
//
// Pixels are those of the drawing surface; trace sample s is drawn at x = s + ChromaShift, and
// every hit test inverts that same mapping. Rectangles are right- and bottom-exclusive.
#include <cstdint>

#include "SmplBrkAbstract.h"

// What a viewer's info line shows.
enum TInfoLnType : uint8_t { ltBase, ltQVs, ltBasePos };

struct RPixRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool operator==(const RPixRect&) const = default;
};

// The marks under the traces, in drawing order; a mark that does not apply is empty.
struct RChromaMarks {
  RPixRect LeftMargin;  // hatched forward: the empty margin before sample 1
  RPixRect LeftBadEnd;  // trimmed start, filled with the bad-ends colour
  RPixRect RightEnd;    // hatched backward: past the last sample
  RPixRect RightBadEnd; // trimmed end
  RPixRect Highlight;   // the highlighted peak
};

class TChromaGeometry {
public:
  static constexpr int GndGap = 14;      // letter row under the trace base line
  static constexpr int OutsideStep = 12; // samples scrolled per base the cursor lies outside

  // Panel size; the info line follows the height.
  void SetSize(int Width, int Height);
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetInfoLinePos(int Percent);
  int InfoLinePos() const { return FInfoLineProc; }

  // Ground line, view end and peak scale for Brk (its average called-peak height fills a fifth
  // of the height). The view start must lie inside the chromatogram. A scale set by hand is
  // given up.
  void ComputeGeometry(const TBrikAbstract& Brk);
  // The peaks of a read fade along it: the read's average is ruled by its strong start, so one
  // scale for the whole read draws the far end flat and clips the start. The scale is fitted to
  // the called peaks in view: their average fills a fifth of the height, and the highest trace
  // in view reaches at least a third of it and never the top. A scale within a fifth of that
  // fit that keeps the highest trace in those bounds stays, so scrolling does not make the
  // traces breathe. A scale set by hand is left alone. True when the scale changed.
  bool FitPeakScale(const TBrikAbstract& Brk);
  // The highest of the four traces over the samples in view (0 when none is).
  int HighestTraceInView(const TBrikAbstract& Brk) const;
  // First sample in view; beyond the last sample nothing is in view (SampleStart -1).
  void SetSampleStart(int Value);
  // Puts the cursor on base Value and centres the view on its peak. A base outside the sample
  // (before the first, after the last) leaves the cursor on the nearest end, hidden, and scrolls
  // OutsideStep samples per base of distance, opening an empty left margin when needed.
  void SetCursPos(const TBrikAbstract& Brk, int Value);
  // The cursor on a base without scrolling (a click on its letter).
  void PlaceCursor(const TBrikAbstract& Brk, int Base);
  void Reset();  // view, cursor, margin back to 0

  // Hit tests on x of the drawing surface.
  int SampleAtX(int X) const { return X - ChromaShift; }
  bool IsInsideChroma(int X) const;
  // The base nearest the sample under X; -1 outside the chromatogram.
  int BaseAtX(const TBrikAbstract& Brk, int X) const;

  int X(int Sample) const { return Sample + ChromaShift; }
  bool InView(int Sample) const { return SampleStart >= 0 && Sample >= SampleStart && Sample <= SampleEnd; }
  // Pixels of a trace value (rounded half to even) and the y they reach.
  int TraceHeight(int Value) const;
  int TraceY(int Value) const { return Gnd - TraceHeight(Value); }

  // By hand (the peak-height buttons): kept until the next ComputeGeometry.
  void PeakScaleUp() {
    PeakScale += PeakScaleIncrmnt;
    ManualScale = true;
  }
  void PeakScaleDown();  // never below 0

  // Trimmed ends, the end of the trace and the highlighted peak for a drawing of BitmapWidth x
  // BitmapHeight; HilightFrom 0 is no highlight.
  RChromaMarks Marks(const TBrikAbstract& Brk, int BitmapWidth, int BitmapHeight, int HilightFrom,
                     int HilightTo) const;
  // The cursor bar at the cursor's peak; empty when the cursor is outside or out of view.
  RPixRect CursorRect() const;
  int LetterX(int Sample) const { return X(Sample) - 3; }
  // Quality bar over the letter at LetterX: QV div 3 pixels high minus its 2-pixel foot.
  RPixRect QvBar(int LetterX, int QV) const;
  RPixRect SnpBox(int LetterX) const { return {LetterX - 2, Gnd + 1, LetterX + 8, Gnd + 12}; }

  int Gnd = 86 - GndGap;
  double Gnd40 = 0.4 * (86 - GndGap);
  int SampleStart = -1;
  int SampleEnd = 0;
  int ChromaShift = 0;
  int SmplDeviation = 0;  // empty margin left of sample 1
  int CursPos = -1;
  int CursAtSmpl = 0;
  bool CursorInsideSeq = false;
  int InfoLinePix = 22;
  float PeakScale = 1.0f;
  float PeakScaleIncrmnt = 0.125f;
  bool ManualScale = false;
  int NoOfSamples = 0;

private:
  int FWidth = 200;
  int FHeight = 86;
  int FInfoLineProc = 25;
};

// A letter whose trace is hidden is not shown; N, gaps and ambiguity codes always are.
bool IsBaseShown(char Letter, bool ShowA, bool ShowC, bool ShowG, bool ShowT);
// B D H K M R S V W Y, either case.
bool IsAmbiguityLetter(char Letter);

// Colours ($00BBGGRR) of the viewer's letters.
struct RChromaColors {
  uint32_t A = 0x00C000;
  uint32_t C = 0xFF0000;
  uint32_t G = 0x000000;
  uint32_t T = 0x0000FF;
  uint32_t N = 0x808080;
  uint32_t Mutation = 0xF255FF;
};
// Colour of a letter (upper case) and whether it sits in a mutation box. Highlighting shows
// ambiguity letters black in a box and everything else grey.
uint32_t LetterColor(char Letter, bool HilightSNPs, const RChromaColors& Colors, bool& Boxed);
