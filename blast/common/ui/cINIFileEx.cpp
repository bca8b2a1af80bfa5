/*
 * Adds settings helpers around TVantorIniFile: opening the per-user file by application name,
 * section-explicit forms of the colour, font and date accessors, three-state check boxes, form
 * bounds, and a container's check boxes and radio buttons. The colour, font and
 * ReadDateU/WriteDateU forms switch Ini.Section through InSection, which puts the previous section
 * back on every exit. The other helpers pass their section straight to the section-taking methods.
 * Form and container helpers use the widget's objectName as the section, so two widgets with the
 * same name share one section.
 */
#include "cINIFileEx.h"

#include <QCheckBox>
#include <QDate>
#include <QLocale>
#include <QRadioButton>
#include <QWidget>

#include "VantorAssert.h"
#include "VantorWinUtils.h"
#include "cIO.h"

namespace {

// Runs F with Ini's current section switched to Section, then restores it.
template <typename F>
auto InSection(TVantorIniFile& Ini, const std::string& Section, F f) {
  // The destructor restores the section, so the old one returns even when f throws.
  struct Restore {
    TVantorIniFile& ini;
    std::string old;
    ~Restore() { ini.Section = old; }
  } restore{Ini, Ini.Section};
  Ini.Section = Section;
  // The result of f() is built before restore's destructor runs, so f sees the new section
  // throughout.
  return f();
}

// An unnamed object gives an empty string and therefore an empty section name.
std::string Name(const QObject* o) { return o->objectName().toStdString(); }

}  // namespace

TVantorIniFile CreateEx(const std::string& aAppName, bool ForcePath) {
  VASSERT(!aAppName.empty());
  // Linux paths use '/'; a Windows-style path is refused the same way.
  if (aAppName.find('\\') != std::string::npos || aAppName.find('/') != std::string::npos)
    throw EIniError("INIFile error. The parameter cannot be a full path!");
  // The file name is appended directly to the folder string, with no separator added here.
  const std::string folder = ForcePath ? AppDataFolderForce(aAppName) : AppDataFolder(aAppName);
  return TVantorIniFile(folder + aAppName + ".ini", "");
}

uint32_t ReadColor(TVantorIniFile& Ini, const std::string& Section, const std::string& Ident, uint32_t DefaultValue) {
  return InSection(Ini, Section, [&] { return Ini.ReadColor(Ident, DefaultValue); });
}

bool WriteColor(TVantorIniFile& Ini, const std::string& Section, const std::string& Ident, uint32_t Value) {
  return InSection(Ini, Section, [&] { return Ini.WriteColor(Ident, Value); });
}

bool WriteFont(TVantorIniFile& Ini, const std::string& Section, const std::string& Ident, const RFontSpec& Value) {
  return InSection(Ini, Section, [&] { return Ini.WriteFont(Ident, Value); });
}

bool ReadFont(TVantorIniFile& Ini, const std::string& Section, const std::string& Ident, RFontSpec& Font) {
  return InSection(Ini, Section, [&] { return Ini.ReadFont(Ident, Font); });
}

bool WriteCheckbox(TVantorIniFile& Ini, const std::string& Section, const std::string& Ident, TCheckBoxState State) {
  // No InSection is needed: WriteInteger takes the section itself, and the state is stored as its
  // number 0, 1 or 2.
  return Ini.WriteInteger(Section, Ident, static_cast<int>(State));
}

TCheckBoxState ReadCheckbox(TVantorIniFile& Ini, const std::string& Section, const std::string& Ident,
                            TCheckBoxState DefaultState) {
  // The default goes through the same integer path, so an absent key returns DefaultState.
  const int v = Ini.ReadInteger(Section, Ident, static_cast<int>(DefaultState));
  // The check runs after reading, so a stored 3 or -1 fails even when a valid default was given.
  if (v < 0 || v > 2) throw EIniError("Cannot read checkbox state from INI for " + Ident);
  return static_cast<TCheckBoxState>(v);
}

bool WriteDateU(TVantorIniFile& Ini, const std::string& Section, const std::string& Ident, double Value) {
  return InSection(Ini, Section, [&] { return Ini.WriteDateU(Ident, Value); });
}

double ReadDateU(TVantorIniFile& Ini, const std::string& Section, const std::string& Ident, double Value) {
  return InSection(Ini, Section, [&] { return Ini.ReadDateU(Ident, Value); });
}

double ReadDate(TVantorIniFile& Ini, const std::string& Section, const std::string& Ident, double Value) {
  const std::string text = Ini.ReadString(Section, Ident, "");
  if (text.empty()) return Value;
  // Unlike ReadDateU, parsing depends on the system locale's short format, so text written under
  // one locale may not parse under another.
  const QDate d = QLocale::system().toDate(QString::fromStdString(text), QLocale::ShortFormat);
  if (!d.isValid()) return Value;
  // Converts year, month and day into the day count that the other date forms store.
  return vantor::EncodeDate(d.year(), d.month(), d.day());
}

void WriteFormPos(TVantorIniFile& Ini, QWidget* Form) {
  const std::string section = Name(Form);
  // Captured before showNormal below changes the window state.
  const bool maximized = Form->isMaximized();
  Ini.WriteBool(section, "Maximized", maximized);
  // The window system restores a window later than showNormal() returns: its normal bounds come
  // from what the window kept of them, not from its geometry now.
  const QRect normal = vantor::NormalBounds(Form, vantor::bcFrame);
  // The bounds were taken before this call, and saving leaves the form unmaximized.
  if (maximized) Form->showNormal();
  Ini.WriteInteger(section, "Top", normal.top());
  Ini.WriteInteger(section, "Left", normal.left());
  Ini.WriteInteger(section, "Width", normal.width());
  Ini.WriteInteger(section, "Height", normal.height());
}

void ReadFormPos(TVantorIniFile& Ini, QWidget* Form) {
  const std::string section = Name(Form);
  // "Top" alone decides whether anything is read. A section holding only Top still moves and
  // resizes the form, with 100 for each missing value.
  if (!Ini.ValueExists(section, "Top")) return;
  Form->move(Ini.ReadInteger(section, "Left", 100), Ini.ReadInteger(section, "Top", 100));
  Form->resize(Ini.ReadInteger(section, "Width", 100), Ini.ReadInteger(section, "Height", 100));
  // Maximizing last makes the bounds just set the normal bounds the form returns to.
  if (Ini.ReadBool(section, "Maximized", false)) Form->showMaximized();
}

void WriteCtrlGroup(TVantorIniFile& Ini, QWidget* WinCtrl) {
  const std::string section = Name(WinCtrl);
  // Only direct children are visited, so controls inside nested containers are not saved here.
  for (QObject* child : WinCtrl->children()) {
    if (auto* cb = qobject_cast<QCheckBox*>(child)) {
      // Qt's three check states map onto cbChecked, cbGrayed and cbUnchecked; anything not checked
      // or partial counts as unchecked.
      const TCheckBoxState s = cb->checkState() == Qt::Checked          ? cbChecked
                               : cb->checkState() == Qt::PartiallyChecked ? cbGrayed
                                                                          : cbUnchecked;
      // Goes through WriteCheckbox, so the stored number is one that ReadCheckbox accepts.
      WriteCheckbox(Ini, section, Name(cb), s);
    } else if (auto* rb = qobject_cast<QRadioButton*>(child)) {
      Ini.WriteBool(section, Name(rb), rb->isChecked());
    }
  }
}

void ReadCtrlGroup(TVantorIniFile& Ini, QWidget* WinCtrl, bool DefaultValue) {
  const std::string section = Name(WinCtrl);
  for (QObject* child : WinCtrl->children()) {
    if (auto* cb = qobject_cast<QCheckBox*>(child)) {
      // DefaultValue supplies checked or unchecked for an absent key; a grayed default never
      // arises here.
      const TCheckBoxState s = ReadCheckbox(Ini, section, Name(cb), DefaultValue ? cbChecked : cbUnchecked);
      // Only a grayed state turns tristate on; other boxes keep their current tristate setting.
      if (s == cbGrayed) cb->setTristate(true);
      cb->setCheckState(s == cbChecked ? Qt::Checked : s == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    } else if (auto* rb = qobject_cast<QRadioButton*>(child)) {
      // An absent key gives DefaultValue directly.
      rb->setChecked(Ini.ReadBool(section, Name(rb), DefaultValue));
    }
  }
}
