#pragma once
// Traceview's settings file: every key the browser keeps, with its default, read at creation
// and written once at exit. The window copies these values to and from its controls. No Qt.
#include <cstdint>
#include <string>

class TVantorIniFile;

namespace traceview {

enum THintMode : uint8_t { hmOff, hmTooltips, hmStatBar };

struct RTraceviewSettings {
  // [WindowState]; the bounds are written only when the window is not maximized, and read
  // always: a maximized window comes back to them when it is restored.
  bool Maximized = false;
  int Left = 1;
  int Top = 50;
  int Width = 1024;  // the screen width, given to Load
  int Height = 700;
  int pnlLeft = 200;
  int ExplorerSupport = 508;
  // [User]
  std::string LastFolder;
  bool radFasta = true;
  // [Settings]
  int spnHideHint = 2800;
  int spnOpacity = 255;
  int trkBasesAt = 30;
  bool chkTrayIcon = true;
  bool chkScrollAll = true;
  THintMode HintMode = hmTooltips;
  bool mnuShowSystem = true;
  bool mnuShowReadonly = true;
  bool mnuShowHidden = true;
  bool chkAutoStart = false;
  bool mnuViewSettings = true;
  std::string edtCorvoPath = "Seqforge v2.exe";
  // [QVs]
  int spnGoodBasesNr = 75;
  int spnWindLength = 18;
  int snpGoodQVTresh = 25;
  bool Recl = true;
  // [Croma]; colours $00BBGGRR
  uint32_t ClrPasiveBkg = 0xFEF8F3;
  uint32_t ClrActiveBkg = 0xE4CBE3;
  uint32_t ClrBase_N = 0x6C6C6C;
  uint32_t clrBadEnds = 0x9D9D9D;
  int spnCromaHeight = 110;
  uint32_t ClrBase_A = 0x00C000;
  uint32_t ClrBase_C = 0xFF0000;
  uint32_t ClrBase_G = 0x000000;
  uint32_t ClrBase_T = 0x0000FF;
  bool ShowQVs = true;
  bool ShowTraceAsDots = false;
  bool chkTaieCapete = false;
};

// Reads every key; a missing key gives its default, ScreenWidth being the default width. The
// four colours ClrPasiveBkg, ClrActiveBkg, ClrBase_N and clrBadEnds keep the values S already
// holds when they are not in the file.
void LoadTraceviewSettings(TVantorIniFile& Ini, RTraceviewSettings& S, int ScreenWidth);
// Writes every key; the bounds only when not maximized, so they keep the last normal ones.
// [QVs] "ultima zi" gets Today (days since 1899-12-30).
void SaveTraceviewSettings(TVantorIniFile& Ini, const RTraceviewSettings& S, double Today);

}  // namespace traceview
