#pragma once
// Small window utilities of the library: menu and action visibility, busy cursor, screen and
// style metrics, form placement inside an area, the clipboard with retries, and a delay that
// keeps the window thread processing events.
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QAbstractScrollArea;
class QAction;
class QFont;
class QWidget;

namespace vantor {

void ShowAction(QAction* Action, bool Value);
// A menu item is its action in Qt.
void ShowMenuItem(QAction* Item, bool Enabled, bool Visible);
// The item and every item of its submenus, at every depth.
void ShowMenuTree(QAction* Item, bool Enabled, bool Visible);
void ShowMenu(QAction* Item, bool Value);
// The container and each of its direct child widgets.
void EnableGroup(QWidget* Container, bool Enabled);
// Qt paints every widget through a back buffer already; kept for the callers.
void SetDoubleBuffered(QWidget* Control, bool Value);

void CursorBusy();
void CursorNotBusy();

QRect GetWorkArea();
int GetScreenDPI();
// Width of the 52 letters A-Z, a-z in the font divided by 52; the font's height.
QSize AverageCharWidth(const QFont& Font);
int GetCaptionHeight();
int GetFrameHeight();
int GetMenuHeight();
int GetScrollBarWidth();
bool HasHorzScrollBar(const QAbstractScrollArea* Control);
bool HasVertScrollBar(const QAbstractScrollArea* Control);

// Keeps a form inside a Width x Height area: its size is clamped first, then its position;
// MDI children of a form holding an MDI area are kept inside that area.
void CorrectFormPos(QWidget* Form, int Width, int Height);
void CorrectFormPosToParent(QWidget* Form, const QWidget* Parent);
// Fits Form inside the work area of the screen it opens on (FitToScreen).
void CorrectFormPosToScreen(QWidget* Form);

// Bounds moved, and shrunk where they are larger, so that they lie wholly inside Area; bounds
// that fit come back unchanged.
QRect FitRect(const QRect& Bounds, const QRect& Area);
// The available geometry of the screen that holds most of Bounds; the primary screen's when
// Bounds lies on no screen (a monitor that is gone).
QRect AvailableAreaFor(const QRect& Bounds);
// Which corner stored bounds give: the frame's (pos() and move()) or the client's (geometry()
// and setGeometry()). The size is the client size either way.
enum TBoundsCorner { bcFrame, bcClient };
// Keeps Window wholly where the user can reach it: a top-level window, frame included, inside
// the available geometry of its screen; an MDI child inside its MDI area; any other child
// inside its parent. Bounds that fit are kept. A minimum size larger than the area is lowered
// to it, so such a window needs content that scrolls or shrinks. Done now and each time the
// window is shown or comes back from minimised, since a top-level window only gets its frame
// on the screen; before that the frame is the one the window manager says it gives a normal
// window. A top-level window that comes back from maximised gets the normal bounds it had, by
// the window manager; only bounds that no longer fit the screen are fitted. Maximised and
// full-screen windows are left to the window manager. Corner: how a top-level window not yet
// shown was placed (and keeps being placed when it is fitted now).
void FitToScreen(QWidget* Window, TBoundsCorner Corner = bcFrame);
// Places a top-level window's frame corner at Corner (a child's corner, for any other widget),
// also before the window is first shown, where Qt would otherwise place the client there.
void MoveFrameTo(QWidget* Window, const QPoint& Corner);
// The bounds a top-level window has in its normal state, also while it is maximised or
// minimised, for settings that keep them: a window seen normal in this run gives those it had
// last (Qt keeps them), one never seen normal the bounds it was placed at before it was shown,
// which its program gave in the same corner. Either way they are fitted inside the screen's
// available geometry, frame and title bar included, as FitToScreen fits a window. A window
// that FitToScreen never handled is taken as seen normal once it is on the screen.
QRect NormalBounds(const QWidget* Window, TBoundsCorner Corner);
// A dialog without border icons: under X11 the window manager is told (Motif hints) to draw
// the title and border only and to offer moving only, so it shows no close, minimise or
// maximise box. Qt's own flags cannot say that: without any button hint it allows everything.
// Creates the native window; call it before the window is shown. Nothing on other platforms.
void RemoveBorderIcons(QWidget* Window);

// Widens a captioned control (button, check box, label, combo box) so that its whole caption,
// for a combo box its widest item, shows in the font it is drawn with; MinWidth, the width it
// was laid out for, stays the least. A control of fixed width keeps a fixed width.
void KeepCaptionWhole(QWidget* Control, int MinWidth = 0);

// The clipboard's text, or "" when it holds none.
QString ClipboardGetText();
// Puts Text on the clipboard, trying again 30 ms later while that fails, Tries attempts in all
// (at least one). A write counts only when the clipboard then holds the text.
bool ClipboardSetText(const QString& Text, int Tries = 10);
// Lets the core's TRamLog::CopyToClipboard use ClipboardSetText (10 tries). Done automatically
// when the application object is created.
void InstallCoreClipboardWriter();
// Replaces one clipboard attempt (tests simulate a clipboard held by another program); an
// empty function restores the real one.
void SetClipboardAttemptForTesting(std::function<bool(const QString&)> Attempt);

// Sleeps 5 ms and processes pending events, again and again, until Milliseconds have passed
// (at least once, also for 0).
void Delay(int Milliseconds);

}  // namespace vantor
