// The main window driven as a user would: menus and keys, drops, closing, the hand-over of a
// second start.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QtEndian>

#include <atomic>
#include <map>
#include <thread>

#include "DropFileTarget.h"
#include "FormUpdater.h"
#include "FormUtil.h"
#include "InternetLabel.h"
#include "MainWindowEnv.h"
#include "SfWindowEnv.h"
#include "SingleInstance.h"
#include "VantorMsgDispatcher.h"
#include "VantorRichLog.h"

using sftest::MainWindowEnv;
using sftest::WaitUntil;
namespace fs = std::filesystem;

namespace {

// The program's windows after start-up, with a settings file (no first run).
struct Started : MainWindowEnv {
  // The settings file is written before the windows are made, so start-up finds one and does not
  // take the first-run path; it switches the tool bar on and records today's date as the last news
  // check.
  Started() {
    WriteIni("[MainWindow]\nactToolbar=1\n[Updater]\nLastNewsCheck=" + sftest::TodayIso() + "\n");
    CreateWindows();
    // RunStartup pumps events until start-up clears StartingUp, giving up after 20 s; a failure is
    // recorded here and construction goes on.
    EXPECT_TRUE(RunStartup());
    // Boxes raised during start-up are dropped, so each test counts only the boxes its own actions
    // produce; the job-list drop test relies on this when it expects exactly one.
    Boxes.clear();
  }
};

// The caller owns the returned mime data. Each path becomes a local-file URL, in the order given.
QMimeData* UriList(const QStringList& Paths) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const QString& p : Paths) urls << QUrl::fromLocalFile(p);
  data->setUrls(urls);
  return data;
}

// A drag from a file manager entering Target, then dropped (or leaving when Drop is false).
// Returns the action reported back to the source.
Qt::DropAction DragFiles(QWidget* Target, const QStringList& Paths, Qt::DropAction Proposed = Qt::CopyAction,
                         bool Drop = true, std::function<void()> WhileOver = {}) {
  // The events only point at the mime data, so it must outlive the enter, leave and drop events;
  // the unique_ptr frees it when the function returns.
  std::unique_ptr<QMimeData> data(UriList(Paths));
  const QPoint at(5, 5);
  // A proposed move offers only MoveAction, as a source that allows nothing else would. Any other
  // proposal offers copy and move together; for example Qt::CopyAction gives
  // CopyAction|MoveAction.
  const Qt::DropActions possible = Proposed == Qt::MoveAction ? Qt::MoveAction : (Qt::CopyAction | Qt::MoveAction);
  QDragEnterEvent enter(at, possible, data.get(), Qt::LeftButton, Qt::NoModifier);
  enter.setDropAction(Proposed);
  // The enter event goes first, as in a real drag, so the target sees the enter before any drop;
  // sendEvent delivers it at once, without the event loop.
  QApplication::sendEvent(Target, &enter);
  // WhileOver lets a test act or check state while the drag is over the target, before it leaves
  // or drops.
  if (WhileOver) WhileOver();
  // Without a drop the drag leaves, and the source is told nothing was done.
  if (!Drop) {
    QDragLeaveEvent leave;
    QApplication::sendEvent(Target, &leave);
    return Qt::IgnoreAction;
  }
  QDropEvent drop(QPointF(at), possible, data.get(), Qt::LeftButton, Qt::NoModifier);
  drop.setDropAction(Proposed);
  QApplication::sendEvent(Target, &drop);
  // An unaccepted drop counts as IgnoreAction whatever action it carries, so a test can compare
  // the result straight against the action it expects.
  return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

}  // namespace

TEST(MainWindow, MenusCarryTheirCommandsAndKeys) {
  Started env;
  // Keys are object names; an empty QKeySequence means the action must have no shortcut, and "&&"
  // in a text is a literal ampersand.
  const std::map<std::string, std::pair<QString, QKeySequence>> expected = {
      {"actLoadProj", {"Open project...", QKeySequence(Qt::CTRL | Qt::Key_O)}},
      {"actMakeFasta", {"Create new FASTA file", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N)}},
      {"actShowTasks", {"Show 'Common tasks' panel", QKeySequence(Qt::Key_F2)}},
      {"actTaskContig", {"Sequence assembly", QKeySequence(Qt::Key_F10)}},
      {"actTaskBatchPattern", {"Batch sequence assembly (by filename pattern)", QKeySequence(Qt::Key_F11)}},
      {"actTaskBatchFolders", {"Batch sequence assembly (by folders)", QKeySequence(Qt::Key_F12)}},
      {"actTaskBatchClean", {"&Batch sequence cleaning", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J)}},
      {"actReplicator", {"&Clone library dereplicator", QKeySequence(Qt::CTRL | Qt::Key_K)}},
      {"actRCtool", {"&Reverse Complement tool", QKeySequence(Qt::CTRL | Qt::Key_R)}},
      {"actGbk2Fasta", {"&GBK to FASTA conversion", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G)}},
      {"actTraceview", {"&Traceview", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_X)}},
      {"actProjMan", {"Project Manager", QKeySequence(Qt::Key_F8)}},
      {"actSettings", {"Set&tings", QKeySequence(Qt::CTRL | Qt::Key_T)}},
      {"actViewLog", {"&Log", QKeySequence(Qt::Key_F4)}},
      {"actTutorials", {"&Tutorials", QKeySequence(Qt::Key_F1)}},
      {"actToolbar", {"Mai&n toolbar", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T)}},
      {"actRefreshExplorer", {"Refresh Sample Explorer", QKeySequence(Qt::Key_F5)}},
      {"actPrevChroma", {"Chromatogram preview", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)}},
      {"actShowIUPAC", {"IUPAC ambig&uity code", QKeySequence(Qt::CTRL | Qt::Key_Y)}},
      {"actMinimizeAll", {"&Minimize all", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)}},
      {"actInfoCenter", {"&Info center", QKeySequence(Qt::CTRL | Qt::Key_I)}},
      {"actUpdater", {"&Online news && updates", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O)}},
      {"actSysInfo", {"System &information", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I)}},
      {"actAbout", {"&About", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A)}},
      {"actOrderNow", {"Instant purchase (price starts at $69)", QKeySequence()}},
      {"actExit", {"&Exit", QKeySequence()}},
  };
  for (const auto& [name, want] : expected) {
    auto* a = FrmCorvo->findChild<QAction*>(QString::fromStdString(name));
    // ASSERT stops at the first missing action, because the checks below would dereference null;
    // the streamed name shows which action it was.
    ASSERT_NE(a, nullptr) << name;
    EXPECT_EQ(a->text(), want.first) << name;
    EXPECT_EQ(a->shortcut(), want.second) << name;
  }
  // Every action of the menus is reachable from the menu bar; top entries in order.
  QStringList tops;
  // Hidden top entries are skipped, so only the menus a user sees are compared, in menu-bar order.
  for (QAction* a : FrmCorvo->menuBar()->actions())
    if (a->isVisible()) tops << a->text();
  EXPECT_EQ(tops, (QStringList{"&File", "&Tasks", "E&xternal tools", "&View", "&Window", "&Info"}));
  // Window shortcuts work while the window has the focus.
  FrmCorvo->activateWindow();
  // Window shortcuts fire only while the window is active, so the key press waits for activation
  // first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(FrmCorvo));
  // Ctrl+Alt+T toggles the tool bar. The settings file turned it on, so one press turns it off and
  // hides barTop.
  QTest::keyClick(FrmCorvo, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_FALSE(FrmCorvo->actToolbar->isChecked());
  EXPECT_FALSE(FrmCorvo->barTop->isVisible());
}

TEST(MainWindow, ToolBarAndTutorialPanelFollowTheirChecks) {
  Started env;
  // trigger() toggles the checkable action, so this turns the panel off, starting from its checked
  // state after start-up.
  FrmCorvo->actTutorials->trigger();  // off
  EXPECT_FALSE(FrmCorvo->actTutorials->isChecked());
  EXPECT_FALSE(FrmCorvo->Tutorial->isVisible());
  EXPECT_TRUE(FrmCorvo->barTop->isVisible());
  FrmCorvo->actToolbar->trigger();  // tool bar off
  EXPECT_FALSE(FrmCorvo->barTop->isVisible());
  // Checking the panel also checks and shows the tool bar, because the panel sits on that bar.
  FrmCorvo->actTutorials->trigger();  // the panel on brings the tool bar back
  EXPECT_TRUE(FrmCorvo->actToolbar->isChecked());
  EXPECT_TRUE(FrmCorvo->barTop->isVisible());
  EXPECT_TRUE(FrmCorvo->Tutorial->isVisible());
  // The panel stretches up to the support button and stops 6 px short of it; for example, with the
  // panel at x 200 and the button at x 806 its width is 600.
  EXPECT_EQ(FrmCorvo->Tutorial->width(), FrmCorvo->btnSupport->x() - FrmCorvo->Tutorial->x() - 6);
  // The panel's own close box unchecks the command; the tool bar's "X" hides the bar.
  QTest::mouseClick(FrmCorvo->Tutorial->CloseButton(), Qt::LeftButton);
  // The panel's own close button unchecks its command rather than only hiding the panel.
  EXPECT_FALSE(FrmCorvo->actTutorials->isChecked());
  QTest::mouseClick(FrmCorvo->btnCloseToolbar, Qt::LeftButton);
  EXPECT_FALSE(FrmCorvo->actToolbar->isChecked());
  EXPECT_FALSE(FrmCorvo->barTop->isVisible());
}

TEST(MainWindow, ClosingDuringAJobIsRefusedButAbortsAndSavesOnce) {
  Started env;
  // A label value that must show up in the saved file proves the refused close still wrote the
  // settings.
  FrmCorvo->lblUserEmail->setText(QStringLiteral("lab@example.org"));
  // The job flag is set directly, so no real job has to run.
  FrmManager->JobRunning = true;
  // close() returns false when the close is refused: the job is asked to stop through Aborted and
  // the window stays, but the settings are saved all the same.
  EXPECT_FALSE(FrmCorvo->close());
  EXPECT_TRUE(seqforge::Aborted);
  EXPECT_TRUE(FrmCorvo->isVisible());
  std::string ini = env.Ini();
  EXPECT_NE(ini.find("[MainWindow]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("UserEmail=lab@example.org"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[FrmCorvo]"), std::string::npos) << ini;

  // The job ends; the next close goes through and writes nothing again.
  FrmManager->JobRunning = false;
  // The settings file is emptied first, so any second save would show up as text in it.
  env.WriteIni("");
  FrmCorvo->lblUserEmail->setText(QStringLiteral("other@example.org"));
  EXPECT_TRUE(FrmCorvo->close());
  // Still empty after a close that goes through: the settings were written only once, during the
  // refused close.
  EXPECT_EQ(env.Ini(), "");
}

// The logo on the empty area lies beneath every child, so a minimised child's bar in the bottom-left
// corner shows on it, also after Minimize all and Restore all; it keeps to that corner when the
// area grows or shrinks with the tool bar.
TEST(MainWindow, TheBackgroundLogoStaysBeneathTheChildrenInTheAreasCorner) {
  Started env;
  // A fixed size gives the area room for a minimised child's bar to reach the logo's corner.
  FrmCorvo->resize(1000, 700);
  FrmCorvo->show();
  // Sub-windows and the logo are children of the viewport, so stacking and the corner are measured
  // there.
  QWidget* area = FrmCorvo->MdiArea->viewport();
  // The logo as the start-up shows it (the test's program folder has no pictures).
  QLabel* logo = FrmCorvo->ImgTiledLogo;
  // A plain filled picture gives the logo a size to lay out, since no picture files are loaded
  // here.
  QPixmap picture(300, 80);
  picture.fill(Qt::darkCyan);
  FrmCorvo->ShowLogo(picture);
  // QRect::bottom() is y + height - 1, so the logo sits on the last pixel row of the area; for
  // example, an area 600 high and a logo 80 high give y 520 and bottom 599.
  const auto inCorner = [&] {
    return logo->isVisible() && logo->x() <= 1 && logo->geometry().bottom() == area->height() - 1;
  };
  const auto beneath = [&](const QWidget* Child) {
    // children() lists siblings from the bottom of the stack up, so a lower index means the logo
    // is drawn beneath that child.
    const QObjectList stack = area->children();  // bottom of the stack first
    return stack.indexOf(logo) < stack.indexOf(Child);
  };
  // Pending layout and geometry events are handled before positions are read.
  QApplication::processEvents();
  EXPECT_TRUE(inCorner());

  // The news window as a first start opens it, minimised; the information window minimised by the user.
  QWidget* news = seqforge::FindOrCreateUpdater();
  FrmCorvo->actAbout->trigger();
  QMdiSubWindow* info = FrmCorvo->MdiArea->activeSubWindow();
  ASSERT_NE(info, nullptr);
  info->showMinimized();
  QApplication::processEvents();
  ASSERT_TRUE(news->isMinimized());
  // If the minimised bar does not cover the logo, stacking cannot be seen, so the test stops here
  // instead of passing for nothing.
  ASSERT_TRUE(news->geometry().intersects(logo->geometry())) << "the bar lies elsewhere: the case does not arise";
  EXPECT_TRUE(beneath(news));
  EXPECT_TRUE(beneath(info));
  // Each command runs in this order and the stacking is checked after each; minimising twice, with
  // a cascade between, covers re-minimising windows that are already laid out.
  for (const char* command : {"actRestoreAll", "actMinimizeAll", "actCascade", "actMinimizeAll"}) {
    SCOPED_TRACE(command);
    FrmCorvo->findChild<QAction*>(QString::fromLatin1(command))->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(beneath(news));
    EXPECT_TRUE(beneath(info));
  }

  // The tool bar starts out visible, so the first pass hides it and the second shows it again;
  // each pass must change the area's height and still leave the logo in the corner.
  for (bool bar : {false, true}) {
    SCOPED_TRACE(bar ? "tool bar shown again" : "tool bar hidden");
    const int height = area->height();
    FrmCorvo->actToolbar->trigger();
    QApplication::processEvents();
    EXPECT_EQ(FrmCorvo->barTop->isVisible(), bar);
    EXPECT_NE(area->height(), height);
    EXPECT_TRUE(inCorner()) << logo->y() << " in an area of " << area->height();
  }
}

TEST(MainWindow, ClosingWritesTheWindowSection) {
  Started env;
  FrmCorvo->showMaximized();
  FrmCorvo->actToolbar->trigger();  // off
  FrmCorvo->Tutorial->SetMute(true);
  EXPECT_TRUE(FrmCorvo->close());
  const std::string ini = env.Ini();
  // Each key=value must appear somewhere in the written file; the failure message prints the whole
  // file.
  for (const char* line : {"actToolbar=0", "actTutorials=1", "MuteTutorial=1", "wsMaximized=1", "WindowState=2"})
    EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
}

TEST(MainWindow, DropsOnTheJobListTakeFilesAndRefuseFolders) {
  // The started program: the Project Manager takes drops on its Job List.
  Started env;
  // Folder() returns the path with a trailing '/', the same form a folder URL takes in the drop.
  const std::string folder = env.Folder("drop/sub");
  const QStringList files = {QString::fromStdString(env.File("drop/a.ab1")), QString::fromStdString(folder),
                             QString::fromStdString(env.File("drop/c.fasta"))};
  // A list view takes drops on its viewport, so the drag goes there and not to the list widget
  // itself.
  DragFiles(env.JobList->viewport(), files);
  // The files are kept, in drop order, and the folder in the middle is left out instead of the
  // whole drop being rejected.
  EXPECT_EQ(env.JobList->Items(), (QStringList{files[0], files[2]}));
  ASSERT_EQ(env.Boxes.size(), 1u);
  EXPECT_EQ(env.Boxes[0].Kind, "Invalid drop operation");
  EXPECT_EQ(env.Boxes[0].Text, "You can only drop files here, not also folders.");
  // After the drop the directory list shows the folder that holds the dropped files.
  EXPECT_EQ(env.Directory->DirectoryTrail().toStdString(), env.Dir.str() + "drop/");
}

TEST(MainWindow, DropsOnTheMainWindowOpenFilesOrMoveTheFolderList) {
  Started env;
  const QString a = QString::fromStdString(env.File("m/a.scf"));
  const QString b = QString::fromStdString(env.File("m/b.fasta"));
  // A move is never reported back as one, so the file manager keeps its files.
  EXPECT_EQ(DragFiles(FrmCorvo, {a, b}, Qt::MoveAction), Qt::IgnoreAction);
  EXPECT_EQ(env.Viewed, (std::vector<std::string>{a.toStdString(), b.toStdString()}));
  // The first dropped file heads the recent-folders list.
  EXPECT_EQ(env.Mru->FileList().first(), a);

  env.Viewed.clear();
  const std::string folder = env.Folder("m/inner");
  // A folder in the drop takes precedence: the drop is accepted as a copy, the folder list moves
  // to that folder, and the file dropped with it is not opened.
  EXPECT_EQ(DragFiles(FrmCorvo, {QString::fromStdString(folder), a}), Qt::CopyAction);
  EXPECT_TRUE(env.Viewed.empty());
  EXPECT_EQ(env.Directory->DirectoryTrail().toStdString(), folder);
}

TEST(MainWindow, TextDraggedOverTheWindowIsNoFileDrop) {
  Started env;
  auto* text = new QMimeData;
  text->setText(QStringLiteral("hello"));
  // A drop with no enter before it, carrying only text. Marking it ignored first means it can only
  // come out accepted if the window's handler accepts it.
  QDropEvent drop(QPointF(2, 2), Qt::CopyAction, text, Qt::LeftButton, Qt::NoModifier);
  drop.ignore();
  QApplication::sendEvent(FrmCorvo, &drop);
  EXPECT_FALSE(drop.isAccepted());
  EXPECT_TRUE(env.Viewed.empty());
  // The event does not own the mime data, so the test frees it.
  delete text;
}

namespace {

// One request frame to the running instance, the answer back (-1 when none came).
int32_t SendFrame(const QString& Channel, uint32_t Msg, const QByteArray& Bytes, uint32_t DeclaredBytes) {
  // The frame is sent by hand, so a test can declare a byte count that does not match the payload.
  QLocalSocket s;
  s.connectToServer(Channel);
  if (!s.waitForConnected(5000)) return -1;
  // The 16-byte header holds four little-endian 32-bit words: the message, two fixed words and the
  // declared payload length.
  char head[16];
  qToLittleEndian<uint32_t>(Msg, head);
  qToLittleEndian<uint32_t>(1234, head + 4);
  qToLittleEndian<uint32_t>(0, head + 8);
  qToLittleEndian<uint32_t>(DeclaredBytes, head + 12);
  s.write(head, 16);
  s.write(Bytes);
  s.waitForBytesWritten(5000);
  QByteArray answer;
  while (answer.size() < 4 && s.waitForReadyRead(5000)) answer += s.readAll();
  // The first four bytes are read as a signed little-endian answer; -1 stands for no answer.
  return answer.size() >= 4 ? qFromLittleEndian<int32_t>(answer.constData()) : -1;
}

QByteArray Utf16z(const QString& Text) {
  // Each character takes two bytes, plus a terminating NUL character; for example "x.doc" becomes
  // 12 bytes and an empty string 2, matching the counts the frames declare.
  QByteArray b(static_cast<qsizetype>((Text.size() + 1) * 2), '\0');
  for (qsizetype i = 0; i < Text.size(); ++i) qToLittleEndian<char16_t>(Text[i].unicode(), b.data() + 2 * i);
  return b;
}

// Runs Work on another thread while this one keeps the window's loop going.
template <class F>
void OffThread(F&& Work) {
  // The senders block while they wait for an answer that the window's own event loop produces, so
  // they run on a second thread while this one keeps processing events.
  std::atomic<bool> done{false};
  std::thread t([&] {
    Work();
    done = true;
  });
  // Waits up to 30 s; join then blocks until the work returns, so the captured references stay
  // valid for as long as the thread uses them.
  WaitUntil([&] { return done.load(); }, 30000);
  t.join();
}

}  // namespace

TEST(MainWindow, SecondStartHandsItsFileOverAndGets2006) {
  Started env;
  const QString channel = vantor::instance::FindInstance(seqforge::kInstanceClass);
  ASSERT_FALSE(channel.isEmpty());
  // The channel lives in the private runtime folder set up by the environment, not in the user's
  // real one.
  EXPECT_EQ(channel, QString::fromStdString(env.Dir.str() + "run/Corvo_v4.SingleInstance"));
  const std::string file = env.File("second/read.ab1");

  // The library's sender, as a second start uses it.
  bool accepted = false;
  // SendCopyData sends the same way a second start of the program would.
  OffThread([&] { accepted = SendCopyData(channel, file); });
  EXPECT_TRUE(accepted);
  // The hand-over is handled on the event loop after the answer goes back, so the opening is
  // awaited.
  ASSERT_TRUE(WaitUntil([&] { return !env.Viewed.empty(); }));
  EXPECT_EQ(env.Viewed, std::vector<std::string>{file});

  // An empty or unsupported name is answered the same way; the opening reports the problem.
  int32_t empty = 0, unsupported = 0, cut = 0, odd = 0, activate = -1;
  OffThread([&] {
    // An empty name still sends its NUL: two bytes declared.
    empty = SendFrame(channel, vantor::instance::MsgCopyData, Utf16z(QString()), 2);
    unsupported = SendFrame(channel, vantor::instance::MsgCopyData, Utf16z(QStringLiteral("x.doc")), 12);
    // Text without its terminating NUL and an odd byte count are refused.
    cut = SendFrame(channel, vantor::instance::MsgCopyData, QByteArray("a\0b\0", 4), 4);
    // An odd byte count cannot be UTF-16 and is refused with 0.
    odd = SendFrame(channel, vantor::instance::MsgCopyData, QByteArray("a\0\0", 3), 3);
    // An activation request carries no payload and is answered with 0.
    activate = SendFrame(channel, vantor::instance::MsgActivate, {}, 0);
  });
  // An empty name and an unsupported one both get the same answer as a good file; any problem is
  // reported when the file is opened.
  EXPECT_EQ(empty, 2006);
  EXPECT_EQ(unsupported, 2006);
  EXPECT_EQ(cut, 0);
  EXPECT_EQ(odd, 0);
  EXPECT_EQ(activate, 0);
  // Only the accepted frames reach the opener, so three names in all: the first file, the empty
  // one and "x.doc".
  ASSERT_TRUE(WaitUntil([&] { return env.Viewed.size() == 3; }));
  EXPECT_EQ(env.Viewed[1], "");
  EXPECT_EQ(env.Viewed[2], "x.doc");
  EXPECT_TRUE(FrmCorvo->isVisible());
}

TEST(MainWindow, ExternalProgramsAndTheMakersPages) {
  Started env;
  // No sibling programs beside the test program: the missing-file box, nothing started.
  FrmCorvo->actTraceview->trigger();
  ASSERT_EQ(env.Boxes.size(), 1u);
  EXPECT_EQ(env.Boxes[0].Text, "File \"" + AppFolder() + "traceview\" does not exist");
  FrmCorvo->findChild<QAction*>(QStringLiteral("actOpenSFF"))->trigger();
  EXPECT_TRUE(env.Shown("Missing tool",
                        "'Flowlab' tool was not found in DNA Corvo folder. Please download it from our web site."));
  EXPECT_TRUE(env.Opened.empty());

  // Without the price calculator its web page opens after the warning.
  FrmCorvo->actOrderNow->trigger();
  EXPECT_TRUE(env.Shown("warning", "'Costwise.exe' tool was not found. Please download it from our web site."));
  ASSERT_EQ(env.Opened.size(), 1u);
  EXPECT_EQ(env.Opened[0], seqforge::MakerPages.PriceCalculator);

  env.Opened.clear();
  // The e-mail, manual and FAQ commands go through the openers in this order, and the address gets
  // a "mailto:" prefix.
  FrmCorvo->findChild<QAction*>(QStringLiteral("actEmail"))->trigger();
  FrmCorvo->findChild<QAction*>(QStringLiteral("actManual"))->trigger();
  QTest::mouseClick(FrmCorvo->findChild<QWidget*>(QStringLiteral("btnS_FAQ")), Qt::LeftButton);
  EXPECT_EQ(env.Opened, (std::vector<std::string>{"mailto:" + seqforge::MakerPages.SupportEmail,
                                                  seqforge::MakerPages.Manual, seqforge::MakerPages.Faq}));
}

// No browser and no mail program: every page the assembler links to, and the support address,
// end in a box that gives the address to open by hand.
TEST(MainWindow, WithoutABrowserEveryPageTellsItsAddress) {
  Started env;
  // TNoBrowser is in effect for the rest of the test, so every page opening below fails.
  sftest::TNoBrowser none;
  const seqforge::RMakerPages& pages = seqforge::MakerPages;
  FrmCorvo->findChild<QAction*>(QStringLiteral("actManual"))->trigger();
  QTest::mouseClick(FrmCorvo->findChild<QWidget*>(QStringLiteral("btnS_FAQ")), Qt::LeftButton);
  FrmCorvo->actOrderNow->trigger();  // no price calculator beside the test program: its page
  FrmCorvo->findChild<QAction*>(QStringLiteral("actEmail"))->trigger();
  FrmCorvo->actAbout->trigger();
  auto* info = qobject_cast<TFrmUtil*>(FrmCorvo->FindChildWindowByClass(QStringLiteral("TFrmUtil")));
  ASSERT_NE(info, nullptr);
  QTest::mouseClick(info->lblHome, Qt::LeftButton);
  TFrmUpdater* news = seqforge::FindOrCreateUpdater();
  ASSERT_NE(news, nullptr);
  QTest::mouseClick(news->lblDownload, Qt::LeftButton);
  FrmCorvo->actReplicator->trigger();
  auto* help = FrmCorvo->MdiArea->findChild<QPushButton*>(QStringLiteral("btnHelp"));
  ASSERT_NE(help, nullptr);
  QTest::mouseClick(help, Qt::LeftButton);

  std::vector<std::string> told;
  // Only error boxes are kept, in the order raised, and compared with the expected address
  // messages.
  for (const sftest::RBox& b : env.Boxes)
    if (b.Kind == "error") told.push_back(b.Text);
  EXPECT_EQ(told, (std::vector<std::string>{
                      sftest::TNoBrowser::Told(pages.Manual), sftest::TNoBrowser::Told(pages.Faq),
                      sftest::TNoBrowser::Told(pages.PriceCalculator),
                      "Cannot start an e-mail program. You can write to us at this address:CRLFmailto:" +
                          pages.SupportEmail,
                      sftest::TNoBrowser::Told(pages.Home), sftest::TNoBrowser::Told(pages.Download),
                      sftest::TNoBrowser::Told(seqforge::HelpPage("dereplicator"))}));
  // A failed opening records nothing in Opened.
  EXPECT_TRUE(env.Opened.empty());
}

TEST(MainWindow, OpenDialogOpensEveryChosenFileInOrder) {
  Started env;
  const std::string a = env.File("open/a.scf"), b = env.File("open/B.SCF"), c = env.File("open/c.ab1");
  // The dialog runs its own modal loop, so a zero-delay timer set before the trigger fires inside
  // that loop and drives the open dialog.
  QTimer::singleShot(0, [&] {
    auto* dlg = FrmCorvo->OpenDialog;
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Open sample files"));
    EXPECT_EQ(dlg->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(dlg->nameFilters().size(), 2);
    EXPECT_TRUE(dlg->nameFilters().first().startsWith(QStringLiteral("SCF chromatograms (")));
    dlg->setDirectory(QString::fromStdString(env.Dir.str() + "open"));
    // Two quoted names select two files; c.ab1 is left out, and the upper-case extension must
    // still open.
    dlg->selectFile(QStringLiteral("\"a.scf\" \"B.SCF\""));
    static_cast<QDialog*>(dlg)->accept();
  });
  FrmCorvo->actOpenSCF->trigger();
  // Both chosen files open in the order they were selected.
  EXPECT_EQ(env.Viewed, (std::vector<std::string>{a, b}));
  EXPECT_TRUE(env.Boxes.empty());  // the hint comes only on the first run

  // On the first run the hint follows, also after a cancel.
  seqforge::FirstRun = true;
  QTimer::singleShot(0, [] { FrmCorvo->OpenDialog->reject(); });
  FrmCorvo->OpenSampleFiles();
  EXPECT_TRUE(env.Shown("Hint:", "It is much easier to open a file by double clicking it in 'Project Manager'."));
  // "Open sample" lists the explorer's filters without "CSV file" and "All files".
  EXPECT_EQ(FrmCorvo->OpenDialog->nameFilters().size(), 9);
  (void)c;
}

TEST(MainWindow, InformationAndNewsWindowsAreSingle) {
  Started env;
  FrmCorvo->actSysInfo->trigger();
  // The class name is given in lower case here and still finds the window.
  auto* info = qobject_cast<TFrmUtil*>(FrmCorvo->FindChildWindowByClass(QStringLiteral("tfrmutil")));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->windowTitle(), QStringLiteral("Info"));
  EXPECT_EQ(info->PageControl->currentWidget(), info->tabDetails);
  EXPECT_TRUE(info->mmoDetails->toPlainText().startsWith(QStringLiteral("[ SYSTEM LOG ]")));
  EXPECT_TRUE(info->lblAdmin->text().startsWith(QStringLiteral("Administrator privileges: ")));
  EXPECT_EQ(info->lblUserProf->text().toStdString(), "User profile folder: " + AppDataFolder());
  // A click on the profile label opens that folder through the shell opener.
  QTest::mouseClick(info->lblUserProf, Qt::LeftButton);
  EXPECT_EQ(env.Opened, std::vector<std::string>{AppDataFolder()});
  EXPECT_TRUE(info->lblWorkingSet->text().startsWith(QStringLiteral("Current working set: ")));
  EXPECT_TRUE(info->lblPageFile->text().endsWith(QStringLiteral("MB")));

  // A second request brings the same window back, on its About page.
  info->showMinimized();
  // About brings back the same window, no longer minimised, and switches it to its About page.
  FrmCorvo->actAbout->trigger();
  EXPECT_EQ(qobject_cast<TFrmUtil*>(FrmCorvo->FindChildWindowByClass(QStringLiteral("TFrmUtil"))), info);
  EXPECT_FALSE(info->isMinimized());
  EXPECT_EQ(info->PageControl->currentWidget(), info->tabAbout);
  EXPECT_EQ(info->lblVersion->text(), QStringLiteral("Version 4.0.0.0"));
  // The Info window is itself a sub-window, so the list is counted directly; exactly one means no
  // second copy was made.
  int children = 0;
  for (QMdiSubWindow* s : FrmCorvo->MdiArea->subWindowList())
    if (qobject_cast<TFrmUtil*>(s)) ++children;
  EXPECT_EQ(children, 1);

  // Its version label finds or creates the news window (minimised when new).
  EXPECT_EQ(FrmCorvo->FindChildWindowByClass(QStringLiteral("TFrmUpdater")), nullptr);
  QTest::mouseClick(info->lblVersion, Qt::LeftButton);
  auto* news = qobject_cast<TFrmUpdater*>(FrmCorvo->FindChildWindowByClass(QStringLiteral("TFrmUpdater")));
  ASSERT_NE(news, nullptr);
  EXPECT_TRUE(news->isMinimized());
  // The updater command brings back that same window, no longer minimised.
  FrmCorvo->actUpdater->trigger();
  EXPECT_FALSE(news->isMinimized());
  EXPECT_EQ(FrmCorvo->FindChildWindowByClass(QStringLiteral("TFrmUpdater")), news);

  // Closing frees them.
  QPointer<TFrmUtil> gone(info);
  EXPECT_TRUE(info->close());
  // The window is deleted later, so this waits until the guarded pointer goes null; WaitUntil
  // delivers the deferred deletes.
  EXPECT_TRUE(WaitUntil([&] { return gone.isNull(); }));
}

TEST(MainWindow, CaptionShowsMemoryOnlyWhenTheSettingsAskForIt) {
  Started env;
  QCheckBox* ram = FrmSettings->chkShowRAM;
  ram->setChecked(false);
  // With the memory check off, the caption is the program name and version alone.
  FrmCorvo->SetCaptionStandard();
  EXPECT_EQ(FrmCorvo->windowTitle(), QStringLiteral("DNA Corvo v4.0.0"));
  ram->setChecked(true);
  // With it on, memory figures follow the version and the given text is appended after " - ".
  FrmCorvo->SetCaption(QStringLiteral("Assembling"));
  EXPECT_TRUE(FrmCorvo->windowTitle().startsWith(QStringLiteral("DNA Corvo v4.0.0 Mem: "))) << FrmCorvo->windowTitle().toStdString();
  EXPECT_TRUE(FrmCorvo->windowTitle().endsWith(QStringLiteral(" - Assembling")));
  // The home-mode marker goes straight after the version, spaces included.
  seqforge::HomeModeMarker = " [Home mode] ";
  ram->setChecked(false);
  FrmCorvo->SetCaptionStandard();
  EXPECT_EQ(FrmCorvo->windowTitle(), QStringLiteral("DNA Corvo v4.0.0 [Home mode] "));
}

TEST(MainWindow, WindowMenuArrangesTheChildren) {
  Started env;
  FrmCorvo->actSysInfo->trigger();
  FrmCorvo->actUpdater->trigger();
  FrmCorvo->actProjMan->trigger();
  FrmCorvo->findChild<QAction*>(QStringLiteral("actMinimizeAll"))->trigger();
  for (QMdiSubWindow* s : FrmCorvo->MdiArea->subWindowList()) EXPECT_TRUE(s->isMinimized());
  FrmCorvo->findChild<QAction*>(QStringLiteral("actRestoreAll"))->trigger();
  for (QMdiSubWindow* s : FrmCorvo->MdiArea->subWindowList()) EXPECT_FALSE(s->isMinimized());
  // "Close all": the tool windows go; the Project Manager lives on.
  QPointer<QMdiSubWindow> news(
      qobject_cast<QMdiSubWindow*>(FrmCorvo->FindChildWindowByClass(QStringLiteral("TFrmUpdater"))));
  ASSERT_FALSE(news.isNull());
  FrmCorvo->findChild<QAction*>(QStringLiteral("actCloseAll"))->trigger();
  EXPECT_TRUE(WaitUntil([&] { return news.isNull(); }));
  // Only the Project Manager is left among the sub-windows.
  EXPECT_EQ(FrmCorvo->MdiArea->subWindowList().size(), 1);
  EXPECT_NE(FrmManager, nullptr);
}

namespace {

// The status text shown when an action is turned away because a job is running.
const QString kBusy = QStringLiteral("A job is running. Wait until it ends or press Escape to cancel it.");

}  // namespace

TEST(MainWindow, CommandsRestWhileAJobRuns) {
  Started env;
  FrmCorvo->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FrmCorvo));
  // Focus on a plain button of the main window, so the keys reach the window's shortcuts and not a
  // child window.
  FrmCorvo->btnSupport->setFocus();
  QWidget* managerFrame = FrmManager->parentWidget();
  ASSERT_FALSE(managerFrame->isVisible());
  const QString file = QString::fromStdString(env.File("busy/a.scf"));
  const QString folder = QString::fromStdString(env.Folder("busy/inner"));
  // The folder list's starting place, for showing that the busy drops do not move it.
  const QString start = env.Directory->DirectoryTrail();

  // BeginJob puts the window into its busy state.
  FrmManager->BeginJob();
  // The keys of the commands do nothing: tool bar, Project Manager, a task, two tools.
  QTest::keyClick(FrmCorvo, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
  QTest::keyClick(FrmCorvo, Qt::Key_F8);
  QTest::keyClick(FrmCorvo, Qt::Key_F10);
  QTest::keyClick(FrmCorvo, Qt::Key_K, Qt::ControlModifier);
  QTest::keyClick(FrmCorvo, Qt::Key_R, Qt::ControlModifier);
  EXPECT_TRUE(FrmCorvo->actToolbar->isChecked());
  EXPECT_FALSE(managerFrame->isVisible());
  EXPECT_EQ(FrmCorvo->FindChildWindowByClass(QStringLiteral("TFrmDereplic")), nullptr);
  EXPECT_EQ(FrmCorvo->FindChildWindowByClass(QStringLiteral("TFrmRC")), nullptr);
  // Every top menu is disabled, hidden ones included.
  for (QAction* top : FrmCorvo->menuBar()->actions()) EXPECT_FALSE(top->isEnabled()) << top->text().toStdString();
  for (QWidget* b : {static_cast<QWidget*>(FrmCorvo->btnFirstContig), static_cast<QWidget*>(FrmCorvo->btnNewTask),
                     static_cast<QWidget*>(FrmCorvo->btnShowProjMan)})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  // Closing stays possible: it asks the job to stop.
  EXPECT_TRUE(FrmCorvo->actExit->isEnabled());

  // Drops, the hand-over of a second start and the recent list open nothing and leave the
  // folder list where it is; the status bar says why.
  DragFiles(FrmCorvo, {file});
  DragFiles(FrmCorvo, {folder});
  EXPECT_EQ(env.Directory->DirectoryTrail(), start);
  EXPECT_EQ(FrmCorvo->stsPanel1->text(), kBusy);
  // The status is cleared before each attempt, so each check sees a fresh busy message.
  seqforge::SetStatusText(QString());
  bool accepted = false;
  // The sender's frame is still accepted while busy; only the opening is turned down, with the
  // status text.
  OffThread([&] { accepted = SendCopyData(vantor::instance::FindInstance(seqforge::kInstanceClass), file.toStdString()); });
  EXPECT_TRUE(accepted);
  EXPECT_TRUE(WaitUntil([] { return FrmCorvo->stsPanel1->text() == kBusy; }));
  seqforge::SetStatusText(QString());
  TfrmTasks::ShowTasksWindow();
  frmTasks->boxRecentFiles->SetItems({file});
  frmTasks->boxRecentFiles->setCurrentRow(0);
  // Return on a recent file would open it; while busy it only sets the status.
  QTest::keyClick(frmTasks->boxRecentFiles, Qt::Key_Return);
  EXPECT_EQ(FrmCorvo->stsPanel1->text(), kBusy);
  EXPECT_TRUE(env.Viewed.empty());

  // The job ends: everything works again.
  FrmManager->EndJob();
  // Only visible top menus need to come back enabled.
  for (QAction* top : FrmCorvo->menuBar()->actions())
    if (top->isVisible()) EXPECT_TRUE(top->isEnabled()) << top->text().toStdString();
  EXPECT_TRUE(FrmCorvo->btnFirstContig->isEnabled());
  FrmCorvo->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FrmCorvo));
  FrmCorvo->btnSupport->setFocus();
  QTest::keyClick(FrmCorvo, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_FALSE(FrmCorvo->actToolbar->isChecked());
  // Drops open files again once the job has ended.
  DragFiles(FrmCorvo, {file});
  EXPECT_EQ(env.Viewed, std::vector<std::string>{file.toStdString()});
}

TEST(MainWindow, F1AndF5BelongToTheProjectManagerWhileItHasTheFocus) {
  Started env;
  FrmCorvo->actProjMan->trigger();
  FrmCorvo->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FrmCorvo));
  // The spies count triggers, so a key can be tied to the command it fired.
  QSignalSpy managerHelp(FrmManager->actHelp, &QAction::triggered);
  QSignalSpy managerRefresh(FrmManager->actRefresh, &QAction::triggered);
  QSignalSpy mainRefresh(FrmCorvo->actRefreshExplorer, &QAction::triggered);
  // F1 toggles the tutorial panel in the main window, so its state is recorded first.
  const bool tutorials = FrmCorvo->actTutorials->isChecked();

  // Inside the Project Manager: its help (the tasks panel) and its refresh.
  FrmManager->FileList->setFocus();
  // The keys below count only if focus really lies inside the Project Manager.
  ASSERT_TRUE(FrmManager->isAncestorOf(QApplication::focusWidget()));
  QTest::keyClick(FrmManager->FileList, Qt::Key_F5);
  QTest::keyClick(FrmManager->FileList, Qt::Key_F1);
  EXPECT_EQ(managerHelp.count(), 1);
  EXPECT_EQ(managerRefresh.count(), 1);
  // The manager's help shows the tasks panel and leaves the tutorial command alone.
  EXPECT_TRUE(frmTasks->isVisible());
  EXPECT_EQ(FrmCorvo->actTutorials->isChecked(), tutorials);
  EXPECT_EQ(mainRefresh.count(), 0);

  // Elsewhere in the main window: the main window's commands.
  frmTasks->hide();
  FrmCorvo->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FrmCorvo));
  FrmCorvo->btnSupport->setFocus();
  QTest::keyClick(FrmCorvo->btnSupport, Qt::Key_F1);
  QTest::keyClick(FrmCorvo->btnSupport, Qt::Key_F5);
  // Outside the manager, F1 toggles the tutorial panel and F5 fires the main window's refresh.
  EXPECT_EQ(FrmCorvo->actTutorials->isChecked(), !tutorials);
  EXPECT_EQ(mainRefresh.count(), 1);
  EXPECT_EQ(managerHelp.count(), 1);
}
