/*
 * Maps Qt controls to values in the settings file handled by TVantorIniBase. Write and Read find
 * the control's class with qobject_cast and keep its state under its object name through the
 * base's typed read and write calls. A top-level window goes instead to WriteCtrlPos or
 * ReadCtrlPos, which keep its bounds and window state in a section named after it. The group
 * routines apply Write or Read to the direct child widgets that IsSupported accepts, and the QFont
 * overloads translate between QFont and the base's RFontSpec.
 */
#include "cINIFile.h"

#include <QAction>
#include <QCheckBox>
#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>
#include <cmath>

#include "VantorAssert.h"
#include "VantorWinUtils.h"

namespace {

std::string NameOf(QObject* c) {
  const std::string n = c->objectName().toStdString();
  // The object name is the settings key, so every mapped control must have one.
  VASSERT_MSG(!n.empty(), std::string("Control without object name: ") + c->metaObject()->className());
  return n;
}

[[noreturn]] void Unsupported(QObject* c) {
  throw EUnsupportedControl(std::string("Unsupported control: ") + c->metaObject()->className());
}

// Check states as the settings file holds them (Qt numbers them differently).
int CheckToInt(Qt::CheckState s) {
  switch (s) {
    // Qt numbers PartiallyChecked 1 and Checked 2, while the file uses 1 for checked and 2 for
    // grayed, so the two values are swapped in both directions.
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
  }
}

Qt::CheckState IntToCheck(int v) {
  switch (v) {
    case 1: return Qt::Checked;
    case 2: return Qt::PartiallyChecked;
    // Any other stored number reads as unchecked.
    default: return Qt::Unchecked;
  }
}

bool IsEdit(QObject* c) {
  return qobject_cast<QLineEdit*>(c) || qobject_cast<QPlainTextEdit*>(c) || qobject_cast<QTextEdit*>(c);
}

QString EditText(QObject* c) {
  if (auto* e = qobject_cast<QLineEdit*>(c)) return e->text();
  if (auto* e = qobject_cast<QPlainTextEdit*>(c)) return e->toPlainText();
  // Callers check IsEdit first, so this last cast expects a QTextEdit.
  return qobject_cast<QTextEdit*>(c)->toPlainText();
}

void SetEditText(QObject* c, const QString& t) {
  if (auto* e = qobject_cast<QLineEdit*>(c)) return e->setText(t);
  if (auto* e = qobject_cast<QPlainTextEdit*>(c)) return e->setPlainText(t);
  qobject_cast<QTextEdit*>(c)->setPlainText(t);
}

bool IsWindow(QObject* c) {
  auto* w = qobject_cast<QWidget*>(c);
  return w && w->isWindow();
}

void SetSplitterPos(QSplitter* s, int first) {
  // Sets the first pane to first and gives the second pane whatever keeps the total unchanged,
  // leaving later panes as they are. For example, sizes {100, 200, 50} with first 150 give {150,
  // 150, 50}. A negative first counts as 0, and the second pane never goes below 0.
  QList<int> sizes = s->sizes();
  // A splitter with no panes is left untouched.
  if (sizes.isEmpty()) return;
  int total = 0;
  for (int v : sizes) total += v;
  first = std::max(0, first);
  sizes[0] = first;
  if (sizes.size() > 1) sizes[1] = std::max(0, total - first - [&] {
    int rest = 0;
    for (int i = 2; i < sizes.size(); ++i) rest += sizes[i];
    return rest;
  }());
  s->setSizes(sizes);
}

}  // namespace

void TVantorIniFile::Write(QObject* Comp) {
  VASSERT(Comp);
  // A top-level window is kept by its bounds, and this check runs before any control class is
  // tried.
  if (IsWindow(Comp)) return WriteCtrlPos(static_cast<QWidget*>(Comp));
  const std::string name = NameOf(Comp);
  if (auto* a = qobject_cast<QAction*>(Comp)) {
    WriteBool(name, a->isChecked());
  } else if (auto* sp = qobject_cast<QSpinBox*>(Comp)) {
    WriteInteger(name, sp->value());
  } else if (auto* cb = qobject_cast<QCheckBox*>(Comp)) {
    WriteInteger(name, CheckToInt(cb->checkState()));
  } else if (auto* rb = qobject_cast<QRadioButton*>(Comp)) {
    WriteBool(name, rb->isChecked());
  } else if (IsEdit(Comp)) {
    WriteString(name, EditText(Comp).toStdString());
  } else if (auto* tw = qobject_cast<QTabWidget*>(Comp)) {
    WriteInteger(name, tw->currentIndex());
  } else if (auto* s = qobject_cast<QSplitter*>(Comp)) {
    const QList<int> sizes = s->sizes();
    // Only the first pane's size is stored, which is the value SetSplitterPos restores.
    if (!sizes.isEmpty()) WriteInteger(name, sizes[0]);
  } else {
    Unsupported(Comp);
  }
}

void TVantorIniFile::Read(QObject* Comp) {
  VASSERT(Comp);
  if (IsWindow(Comp)) return ReadCtrlPos(static_cast<QWidget*>(Comp));
  // The class is checked before the name is read, so an unsupported control throws even when it
  // has no object name.
  const bool known = qobject_cast<QAction*>(Comp) || qobject_cast<QSpinBox*>(Comp) ||
                     qobject_cast<QRadioButton*>(Comp) || IsEdit(Comp) || qobject_cast<QCheckBox*>(Comp) ||
                     qobject_cast<QTabWidget*>(Comp) || qobject_cast<QSplitter*>(Comp);
  if (!known) Unsupported(Comp);
  const std::string name = NameOf(Comp);
  // A missing key leaves the control's current state in place.
  if (!ValueExists(name)) return;
  if (auto* a = qobject_cast<QAction*>(Comp)) {
    a->setChecked(ReadBool(name, false));
  } else if (auto* sp = qobject_cast<QSpinBox*>(Comp)) {
    sp->setValue(ReadInteger(name, 0));
  } else if (auto* rb = qobject_cast<QRadioButton*>(Comp)) {
    rb->setChecked(ReadBool(name, false));
  } else if (IsEdit(Comp)) {
    SetEditText(Comp, QString::fromStdString(ReadString(name, "")));
  } else if (auto* cb = qobject_cast<QCheckBox*>(Comp)) {
    cb->setCheckState(IntToCheck(ReadInteger(name, 0)));
  } else if (auto* tw = qobject_cast<QTabWidget*>(Comp)) {
    const int i = ReadInteger(name, 0);
    // An index outside the current pages, such as 5 on a widget with 3 tabs, selects the first
    // page.
    tw->setCurrentIndex(i >= 0 && i < tw->count() ? i : 0);
  } else if (auto* s = qobject_cast<QSplitter*>(Comp)) {
    SetSplitterPos(s, ReadInteger(name, 0));
  }
}

bool TVantorIniFile::IsSupported(QObject* Control) {
  // Windows and QTabWidget are not listed here, so the group routines skip them even though Write
  // and Read handle them.
  return qobject_cast<QCheckBox*>(Control) || qobject_cast<QRadioButton*>(Control) ||
         qobject_cast<QAction*>(Control) || qobject_cast<QSpinBox*>(Control) || IsEdit(Control) ||
         qobject_cast<QSplitter*>(Control);
}

void TVantorIniFile::WriteGroup(QWidget* WinCtrl) {
  VASSERT(WinCtrl);
  // Only direct children that are widgets are visited; children of a child container are not.
  for (QObject* c : WinCtrl->children())
    if (qobject_cast<QWidget*>(c) && IsSupported(c)) Write(c);
}

void TVantorIniFile::ReadGroup(QWidget* WinCtrl) {
  VASSERT(WinCtrl);
  for (QObject* c : WinCtrl->children())
    if (qobject_cast<QWidget*>(c) && IsSupported(c)) Read(c);
}

void TVantorIniFile::WriteCtrlPos(QWidget* Ctrl) {
  VASSERT(Ctrl);
  const std::string sec = NameOf(Ctrl);
  // geometry() gives the client rectangle, while pos() gives a window's frame corner, so Left/Top
  // and Width/Height describe different rectangles.
  QRect client = Ctrl->geometry();
  QPoint topLeft = Ctrl->pos();
  if (Ctrl->isWindow()) {
    const Qt::WindowStates st = Ctrl->windowState();
    // When both flags are set, minimized wins and the state is 1.
    const int state = (st & Qt::WindowMinimized) ? 1 : (st & Qt::WindowMaximized) ? 2 : 0;
    WriteInteger(sec, "WindowState", state);
    if (state != 0) {
      // The normal bounds, not the screen the maximized window covers, and never a place whose
      // title bar is off the screen.
      client = vantor::NormalBounds(Ctrl, vantor::bcFrame);
      topLeft = client.topLeft();
      // Saving also takes the window out of the maximised state.
      if (state == 2) Ctrl->setWindowState(Ctrl->windowState() & ~Qt::WindowMaximized);
    }
  }
  WriteInteger(sec, "Top", topLeft.y());
  WriteInteger(sec, "Left", topLeft.x());
  WriteInteger(sec, "Width", client.width());
  WriteInteger(sec, "Height", client.height());
}

void TVantorIniFile::ReadCtrlPos(QWidget* Ctrl) {
  VASSERT(Ctrl);
  const std::string sec = NameOf(Ctrl);
  if (ValueExists(sec, "Top")) {
    Ctrl->move(ReadInteger(sec, "Left", 0), ReadInteger(sec, "Top", 0));
    // A missing Width or Height reads as 0.
    Ctrl->resize(ReadInteger(sec, "Width", 0), ReadInteger(sec, "Height", 0));
    // A window is fitted to its screen before it takes its state: a maximised one exists on the
    // window system, and a later move of it, not yet shown, would place its client, not its frame.
    if (Ctrl->isWindow()) vantor::FitToScreen(Ctrl);
  }
  if (Ctrl->isWindow() && ValueExists(sec, "WindowState")) {
    // Any stored number other than 1 or 2 clears both flags, leaving a normal window.
    switch (ReadInteger(sec, "WindowState", 0)) {
      case 1: Ctrl->setWindowState((Ctrl->windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized); break;
      case 2: Ctrl->setWindowState((Ctrl->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized); break;
      default: Ctrl->setWindowState(Ctrl->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)); break;
    }
  }
}

bool TVantorIniFile::WriteFont(const std::string& Ident, const QFont& Font, uint32_t Color) {
  RFontSpec f;
  f.Name = Font.family().toStdString();
  f.CharSet = 1;
  f.Color = Color;
  // A font sized in pixels is converted at 96 dpi, so 16 px gives 12 points; a font with neither
  // size set gives 0.
  f.Size = Font.pointSize() > 0 ? Font.pointSize()
                                : static_cast<int>(std::lround(std::max(0, Font.pixelSize()) * 72.0 / 96.0));
  f.Style = (Font.bold() ? fsBold : 0) | (Font.italic() ? fsItalic : 0) | (Font.underline() ? fsUnderline : 0) |
            (Font.strikeOut() ? fsStrikeOut : 0);
  return WriteFont(Ident, f);
}

bool TVantorIniFile::ReadFont(const std::string& Ident, QFont& Font, uint32_t* Color) {
  RFontSpec f;
  if (!ReadFont(Ident, f)) return false;
  Font.setFamily(QString::fromStdString(f.Name));
  // A stored size of 0 or less becomes 8 points.
  Font.setPointSize(f.Size > 0 ? f.Size : 8);
  Font.setBold(f.Style & fsBold);
  Font.setItalic(f.Style & fsItalic);
  Font.setUnderline(f.Style & fsUnderline);
  Font.setStrikeOut(f.Style & fsStrikeOut);
  // Color is optional; when it is nullptr, the colour is skipped.
  if (Color) *Color = f.Color;
  return true;
}
