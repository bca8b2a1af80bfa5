#pragma once
// The suite's settings class: one section per window, each control's state under its object
// name. Open it with CreateR to load a window and with CreateW to save one; every write is on
// disk when it returns.
#include <stdexcept>
#include <string>

#include "VantorIniBase.h"

class QFont;
class QObject;
class QWidget;

// Write/Read of a control class the settings class does not map.
class EUnsupportedControl : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TVantorIniFile : public TVantorIniBase {
public:
  using TVantorIniBase::TVantorIniBase;

  // Assert a usable AppName; CreateW also creates the per-user data folder.
  static TVantorIniFile CreateR(const std::string& SectionName) { return TVantorIniFile(omIniRead, SectionName); }
  static TVantorIniFile CreateW(const std::string& SectionName) { return TVantorIniFile(omIniWrite, SectionName); }

  // The state of one control under its object name in Section, by the first class that fits:
  // top-level window (bounds), QAction (checked), QSpinBox (value), QCheckBox (0 unchecked,
  // 1 checked, 2 grayed), QRadioButton (checked), QLineEdit/QPlainTextEdit/QTextEdit (text),
  // QTabWidget (current page), QSplitter (size of its first pane). Anything else throws
  // EUnsupportedControl("Unsupported control: " + class name).
  void Write(QObject* Comp);
  // The reverse; a control whose key is absent keeps its state, a stored value that does not
  // fit the control gives the control's default (unchecked, 0, empty, first page).
  void Read(QObject* Comp);
  static bool IsSupported(QObject* Control);
  // Write or Read of every supported direct child.
  void WriteGroup(QWidget* WinCtrl);
  void ReadGroup(QWidget* WinCtrl);

  // Bounds in the section named after the control: "WindowState" (windows only; 0 normal,
  // 1 minimized, 2 maximized), "Top", "Left" (a window's frame corner), "Width", "Height"
  // (client size). A maximized window is set back to normal, and its normal bounds are the ones
  // kept: those it had last, or, never shown normal in this run, those it was placed at; either
  // way fitted to its screen, title bar included (vantor::NormalBounds).
  void WriteCtrlPos(QWidget* Ctrl);
  // Bounds only when "Top" exists, a window's fitted to its screen; then the window state when
  // "WindowState" exists.
  void ReadCtrlPos(QWidget* Ctrl);

  using TVantorIniBase::ReadFont;
  using TVantorIniBase::WriteFont;
  // A QFont carries no colour or character set: Color is passed beside it, the character set
  // is written as the platform default (1) and ignored on reading.
  bool WriteFont(const std::string& Ident, const QFont& Font, uint32_t Color = 0);
  bool ReadFont(const std::string& Ident, QFont& Font, uint32_t* Color = nullptr);
};
