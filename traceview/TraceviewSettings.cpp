/*
 * Moves an RTraceviewSettings between the settings file and memory, section by section. Load and
 * Save share the section constants and spell each key the same way, so whatever Save writes, Load
 * finds again under the same name. Load fills every field from the file. A missing key falls back
 * to a literal, or to ScreenWidth for Width, or, for four colours, to what S already held. Save
 * writes each field back and also stamps a day value under [QVs] that Load never reads. Two
 * settings are stored in a second form: the hint mode as three radio-button booleans, and the dot
 * display under both [Settings] and [Croma].
 */
#include "TraceviewSettings.h"

#include "cINIFile.h"
#include "cINIFileEx.h"

namespace traceview {

namespace {

// Section names in the file; Load and Save both use these constants, so a renamed section changes
// reading and writing together.
const char* const kWin = "WindowState";
const char* const kUser = "User";
const char* const kSet = "Settings";
const char* const kQVs = "QVs";
const char* const kCroma = "Croma";

}  // namespace

void LoadTraceviewSettings(TVantorIniFile& Ini, RTraceviewSettings& S, int ScreenWidth) {
  S.Maximized = Ini.ReadBool(kWin, "Maximized", false);
  // Also for a maximized window: they are the bounds it is restored to.
  S.Left = Ini.ReadInteger(kWin, "Left", 1);
  S.Top = Ini.ReadInteger(kWin, "Top", 50);
  // The struct's own Width initializer is not used here; a file without Width gets the caller's
  // screen width.
  S.Width = Ini.ReadInteger(kWin, "Width", ScreenWidth);
  S.Height = Ini.ReadInteger(kWin, "Height", 700);
  S.pnlLeft = Ini.ReadInteger(kWin, "pnlLeft", 200);
  S.ExplorerSupport = Ini.ReadInteger(kWin, "ExplorerSupport", 508);

  S.LastFolder = Ini.ReadString(kUser, "Last Folder", "");
  S.radFasta = Ini.ReadBool(kUser, "radFasta", true);

  S.spnHideHint = Ini.ReadInteger(kSet, "spnHideHint", 2800);
  S.spnOpacity = Ini.ReadInteger(kSet, "spnOpacity", 255);
  S.trkBasesAt = Ini.ReadInteger(kSet, "trkBasesAt", 30);
  S.chkTrayIcon = Ini.ReadBool(kSet, "chkTrayIcon", true);
  // [Croma] ShowTraceAsDots, read below, has the last word.
  S.ShowTraceAsDots = Ini.ReadBool(kSet, "chkDots", false);
  S.chkScrollAll = Ini.ReadBool(kSet, "chkScrollAll", true);
  // Three radio buttons: the last one stored as checked wins.
  S.HintMode = hmTooltips;
  // Save writes exactly one of the three as 1, so a saved file selects one mode: with
  // radHintsOff=0, radHintsTooltips=0 and radHintsStatBar=1, the first two ifs do nothing and the
  // third sets hmStatBar.
  if (Ini.ReadBool(kSet, "radHintsOff", false)) S.HintMode = hmOff;
  if (Ini.ReadBool(kSet, "radHintsTooltips", true)) S.HintMode = hmTooltips;
  if (Ini.ReadBool(kSet, "radHintsStatBar", false)) S.HintMode = hmStatBar;
  S.mnuShowSystem = Ini.ReadBool(kSet, "mnuShowSystem", true);
  S.mnuShowReadonly = Ini.ReadBool(kSet, "mnuShowReadonly", true);
  S.mnuShowHidden = Ini.ReadBool(kSet, "mnuShowHidden", true);
  S.chkAutoStart = Ini.ReadBool(kSet, "chkAutoStart", false);
  S.mnuViewSettings = Ini.ReadBool(kSet, "mnuViewSettings", true);
  S.edtCorvoPath = Ini.ReadString(kSet, "edtCorvoPath", "Seqforge v2.exe");

  S.spnGoodBasesNr = Ini.ReadInteger(kQVs, "spnGoodBasesNr", 75);
  S.spnWindLength = Ini.ReadInteger(kQVs, "spnWindLength", 18);
  S.snpGoodQVTresh = Ini.ReadInteger(kQVs, "snpGoodQVTresh", 25);
  S.Recl = Ini.ReadBool(kQVs, "Recl", true);

  // These four pass S's current value as the default, so a missing key keeps whatever the caller
  // put in S before Load.
  S.ClrPasiveBkg = ReadColor(Ini, kCroma, "ClrPasiveBkg", S.ClrPasiveBkg);
  S.ClrActiveBkg = ReadColor(Ini, kCroma, "ClrActiveBkg", S.ClrActiveBkg);
  S.ClrBase_N = ReadColor(Ini, kCroma, "ClrBase_N", S.ClrBase_N);
  S.clrBadEnds = ReadColor(Ini, kCroma, "clrBadEnds", S.clrBadEnds);
  S.spnCromaHeight = Ini.ReadInteger(kCroma, "spnCromaHeight", 110);
  // Unlike the four above, the base colours default to literals, so a missing key resets them even
  // if S held another colour.
  S.ClrBase_A = ReadColor(Ini, kCroma, "ClrBase_A", 0x00C000);
  S.ClrBase_C = ReadColor(Ini, kCroma, "ClrBase_C", 0xFF0000);
  S.ClrBase_G = ReadColor(Ini, kCroma, "ClrBase_G", 0x000000);
  S.ClrBase_T = ReadColor(Ini, kCroma, "ClrBase_T", 0x0000FF);
  S.ShowQVs = Ini.ReadBool(kCroma, "ShowQVs", true);
  // With chkDots=1 and ShowTraceAsDots=0 in the file, the field ends false.
  S.ShowTraceAsDots = Ini.ReadBool(kCroma, "ShowTraceAsDots", false);
  S.chkTaieCapete = Ini.ReadBool(kCroma, "chkTaieCapete", false);
}

void SaveTraceviewSettings(TVantorIniFile& Ini, const RTraceviewSettings& S, double Today) {
  Ini.WriteBool(kWin, "Maximized", S.Maximized);
  // After a session that ended maximized, the file keeps the previous bounds, or none, so the next
  // Load falls back to 1, 50, the screen width and 700.
  if (!S.Maximized) {
    Ini.WriteInteger(kWin, "Left", S.Left);
    Ini.WriteInteger(kWin, "Top", S.Top);
    Ini.WriteInteger(kWin, "Width", S.Width);
    Ini.WriteInteger(kWin, "Height", S.Height);
  }
  Ini.WriteInteger(kWin, "pnlLeft", S.pnlLeft);
  Ini.WriteInteger(kWin, "ExplorerSupport", S.ExplorerSupport);

  Ini.WriteString(kUser, "Last Folder", S.LastFolder);
  Ini.WriteBool(kUser, "radFasta", S.radFasta);

  Ini.WriteInteger(kSet, "spnHideHint", S.spnHideHint);
  Ini.WriteInteger(kSet, "spnOpacity", S.spnOpacity);
  Ini.WriteInteger(kSet, "trkBasesAt", S.trkBasesAt);
  Ini.WriteBool(kSet, "chkTrayIcon", S.chkTrayIcon);
  // The dot flag goes out under both keys with the same value, so whichever Load reads last agrees
  // with it.
  Ini.WriteBool(kSet, "chkDots", S.ShowTraceAsDots);
  Ini.WriteBool(kSet, "chkScrollAll", S.chkScrollAll);
  // Exactly one of the three comparisons is true, which is what the three ifs in Load rely on.
  Ini.WriteBool(kSet, "radHintsOff", S.HintMode == hmOff);
  Ini.WriteBool(kSet, "radHintsTooltips", S.HintMode == hmTooltips);
  Ini.WriteBool(kSet, "radHintsStatBar", S.HintMode == hmStatBar);
  Ini.WriteBool(kSet, "mnuShowSystem", S.mnuShowSystem);
  Ini.WriteBool(kSet, "mnuShowReadonly", S.mnuShowReadonly);
  Ini.WriteBool(kSet, "mnuShowHidden", S.mnuShowHidden);
  Ini.WriteBool(kSet, "chkAutoStart", S.chkAutoStart);
  Ini.WriteBool(kSet, "mnuViewSettings", S.mnuViewSettings);
  Ini.WriteString(kSet, "edtCorvoPath", S.edtCorvoPath);

  Ini.WriteInteger(kQVs, "spnGoodBasesNr", S.spnGoodBasesNr);
  Ini.WriteInteger(kQVs, "spnWindLength", S.spnWindLength);
  Ini.WriteInteger(kQVs, "snpGoodQVTresh", S.snpGoodQVTresh);
  Ini.WriteBool(kQVs, "Recl", S.Recl);
  // Load does not read "ultima zi" back; it is only stamped here on each save.
  WriteDateU(Ini, kQVs, "ultima zi", Today);

  WriteColor(Ini, kCroma, "ClrPasiveBkg", S.ClrPasiveBkg);
  WriteColor(Ini, kCroma, "ClrActiveBkg", S.ClrActiveBkg);
  WriteColor(Ini, kCroma, "ClrBase_N", S.ClrBase_N);
  WriteColor(Ini, kCroma, "clrBadEnds", S.clrBadEnds);
  Ini.WriteInteger(kCroma, "spnCromaHeight", S.spnCromaHeight);
  WriteColor(Ini, kCroma, "ClrBase_A", S.ClrBase_A);
  WriteColor(Ini, kCroma, "ClrBase_C", S.ClrBase_C);
  WriteColor(Ini, kCroma, "ClrBase_G", S.ClrBase_G);
  WriteColor(Ini, kCroma, "ClrBase_T", S.ClrBase_T);
  Ini.WriteBool(kCroma, "ShowQVs", S.ShowQVs);
  Ini.WriteBool(kCroma, "ShowTraceAsDots", S.ShowTraceAsDots);
  Ini.WriteBool(kCroma, "chkTaieCapete", S.chkTaieCapete);
}

}  // namespace traceview
