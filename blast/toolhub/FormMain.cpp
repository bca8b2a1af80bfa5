/*
 * Builds and drives the launcher window. Six tool buttons hand a program name to the TToolLauncher
 * held in FLauncher. Two edits show the BLAST main and database folders, and Browse, Apply and
 * Auto detect buttons change them. The constructor only lays out the controls and wires the
 * signals. InitLauncher must run afterwards: it sets the captions, loads bounds and folders from
 * the INI file, and sets FInitialized so that the destructor's SaveSettings writes them back. Each
 * button handler and the settings read in InitLauncher run inside Guarded, so errors reach the
 * user as messages rather than leaving the call.
 */
#include "FormMain.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "BlastInstall.h"
#include "OuterSize.h"
#include "VantorColors.h"
#include "VantorEnv.h"
#include "cINIFileEx.h"
#include "cIO.h"
#include "cIOFolderDialog.h"
#include "VantorWinUtils.h"

#ifndef TOOLHUB_VERSION
// An empty version makes VersionLabelText show " v0".
#define TOOLHUB_VERSION ""
#endif

namespace toolhub {

namespace {

// Gives the six tool buttons one shared minimum height. The caption is read as Latin-1.
QPushButton* ToolButton(const char* Caption, QWidget* Parent) {
  auto* b = new QPushButton(QString::fromLatin1(Caption), Parent);
  b->setMinimumHeight(40);
  return b;
}

// No exception leaves a button's handler.
template <typename F>
void Guarded(F&& Work) {
  try {
    Work();
  } catch (const std::exception& e) {
    // A std::exception shows its own what() text. Any other thrown type carries no text, so it
    // gets the fixed message below. Either way the handler returns normally.
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, e.what());
  } catch (...) {
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, "Unexpected error.");
  }
}

}  // namespace

// The launcher is moved in. The default TToolLauncher uses the running program's folder and starts
// programs detached. Titles and folders stay empty until InitLauncher runs.
TfrmMain::TfrmMain(TToolLauncher Launcher, QWidget* Parent) : QWidget(Parent), FLauncher(std::move(Launcher)) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QString::fromLatin1(kAppTitle));
  BuildControls();
}

// SaveSettings does nothing unless InitLauncher ran, and it catches its own errors, so the
// destructor does not throw.
TfrmMain::~TfrmMain() { SaveSettings(); }

void TfrmMain::BuildControls() {
  auto* root = new QVBoxLayout(this);

  auto* titles = new QHBoxLayout;
  lblTitle1 = new QLabel(this);
  QFont big = lblTitle1->font();
  // Doubles the inherited point size, so a 9 pt default becomes 18 pt bold.
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  lblTitle1->setFont(big);
  lblVersion = new QLabel(this);
  titles->addWidget(lblTitle1);
  // The version text sits beside the title, aligned to its bottom edge. The stretch keeps both at
  // the left.
  titles->addWidget(lblVersion, 0, Qt::AlignBottom);
  titles->addStretch(1);
  root->addLayout(titles);
  lblTitle2 = new QLabel(this);
  root->addWidget(lblTitle2);

  auto* tools = new QGridLayout;
  btnInstallBlast = ToolButton("Install Blast", this);
  btnDownloadDB = ToolButton("Download databases", this);
  btnCreateDB = ToolButton("Create own databases", this);
  btnDBMining = ToolButton("Database mining", this);
  btnFastQ = ToolButton("FastQ/SFF sequence tool", this);
  btnDereplicator = ToolButton("Sequence dereplicator", this);
  QPushButton* const order[] = {btnInstallBlast, btnDownloadDB, btnCreateDB, btnDBMining, btnFastQ, btnDereplicator};
  // Two rows of three: index i goes to row i / 3, column i % 3. btnDBMining (i = 3) lands at row
  // 1, column 0; btnDereplicator (i = 5) lands at row 1, column 2.
  for (int i = 0; i < 6; ++i) tools->addWidget(order[i], i / 3, i % 3);
  root->addLayout(tools);

  auto* folders = new QGroupBox(QStringLiteral("BLAST folders"), this);
  auto* grid = new QGridLayout(folders);
  edtBlast = new QLineEdit(folders);
  edtBlast->setObjectName(QStringLiteral("edtBlast"));
  edtBlastDB = new QLineEdit(folders);
  edtBlastDB->setObjectName(QStringLiteral("edtBlastDB"));
  btnBrowseBlast = new QPushButton(QStringLiteral("..."), folders);
  btnBrowseBlastDB = new QPushButton(QStringLiteral("..."), folders);
  btnApplyBlast = new QPushButton(QStringLiteral("Apply"), folders);
  btnApplyBlastDB = new QPushButton(QStringLiteral("Apply"), folders);
  btnAutoDetect = new QPushButton(QStringLiteral("Auto detect"), folders);
  grid->addWidget(new QLabel(QStringLiteral("Blast main folder:"), folders), 0, 0);
  grid->addWidget(edtBlast, 0, 1);
  grid->addWidget(btnBrowseBlast, 0, 2);
  grid->addWidget(btnApplyBlast, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Blast DB folder:"), folders), 1, 0);
  grid->addWidget(edtBlastDB, 1, 1);
  grid->addWidget(btnBrowseBlastDB, 1, 2);
  grid->addWidget(btnApplyBlastDB, 1, 3);
  // Auto detect sits under the edits in column 1, aligned left.
  grid->addWidget(btnAutoDetect, 2, 1, 1, 1, Qt::AlignLeft);
  root->addWidget(folders);
  root->addStretch(1);

  // The first four tools must sit in the program folder itself. The last two are looked for in its
  // parent first. The launcher's bool result is ignored here because the launcher shows its own
  // message for a missing program.
  connect(btnInstallBlast, &QPushButton::clicked, this, [this] { Guarded([&] { FLauncher.StartFromProgramFolder("Pyrenex.exe"); }); });
  connect(btnDownloadDB, &QPushButton::clicked, this, [this] { Guarded([&] { FLauncher.StartFromProgramFolder("Seqmirror.exe"); }); });
  connect(btnCreateDB, &QPushButton::clicked, this, [this] { Guarded([&] { FLauncher.StartFromProgramFolder("Dovaline.exe"); }); });
  connect(btnDBMining, &QPushButton::clicked, this, [this] { Guarded([&] { FLauncher.StartFromProgramFolder("Mendrake.exe"); }); });
  connect(btnFastQ, &QPushButton::clicked, this, [this] { Guarded([&] { FLauncher.StartSiblingProgram("Quillora.exe"); }); });
  connect(btnDereplicator, &QPushButton::clicked, this, [this] { Guarded([&] { FLauncher.StartSiblingProgram("Oskalin.exe"); }); });

  // Recolours on every text change, typed or set by code, so the shade follows each keystroke and
  // each setText.
  connect(edtBlast, &QLineEdit::textChanged, this, [this] { ColorFolderEdit(edtBlast); });
  connect(edtBlastDB, &QLineEdit::textChanged, this, [this] { ColorFolderEdit(edtBlastDB); });
  // BrowseFolder writes an accepted choice back into the edit, and the textChanged connection then
  // recolours it.
  connect(btnBrowseBlast, &QPushButton::clicked, this,
          [this] { Guarded([&] { BrowseFolder(edtBlast, QStringLiteral("Locate Blast folder")); }); });
  connect(btnBrowseBlastDB, &QPushButton::clicked, this,
          [this] { Guarded([&] { BrowseFolder(edtBlastDB, QStringLiteral("Locate Blast DB folder")); }); });
  // The main folder is only kept in the settings; its Apply button has nothing to do.
  connect(btnApplyBlastDB, &QPushButton::clicked, this, [this] { Guarded([&] { ApplyDBFolder(); }); });
  // Auto detect only rewrites both edits. BLASTDB stays as it was until Apply is pressed.
  connect(btnAutoDetect, &QPushButton::clicked, this, [this] { Guarded([&] { AutoDetect(); }); });
}

void TfrmMain::InitLauncher() {
  const QString title = QString::fromLatin1(kAppTitle);
  setWindowTitle(title);
  lblTitle1->setText(title);
  lblTitle2->setText(title);
  lblVersion->setText(QString::fromStdString(VersionLabelText(TOOLHUB_VERSION)));
  // The settings read and the default folder lookup may throw. Guarded reports that, and
  // FInitialized is still set afterwards.
  Guarded([&] {
    TVantorIniFile ini = CreateEx(kAppTitle, true);
    const RToolhubSettings s = ReadToolhubSettings(ini);
    // Position first, then outer size, so that FitToScreen works on the saved bounds.
    move(s.Left, s.Top);
    // The stored Width and Height include the frame. SetOuterSize turns them back into a client
    // size, so a window saved at a client size of 640x400 reopens at 640x400.
    SetOuterSize(this, QSize(s.Width, s.Height));
    vantor::FitToScreen(this);
    edtBlast->setText(QString::fromStdString(s.BlastFolder));
    edtBlastDB->setText(QString::fromStdString(s.BlastDBFolder));
    // An edit whose text did not change still gets its colour.
    ColorFolderEdit(edtBlast);
    // Setting text that equals the edit's current text (for example, empty on empty) emits no
    // textChanged.
    ColorFolderEdit(edtBlastDB);
  });
  FInitialized = true;
}

void TfrmMain::ColorFolderEdit(QLineEdit* Edit) {
  QPalette p = Edit->palette();
  // Base is the edit's background. It is kFolderFound only when FolderExists accepts the whole
  // text. For example, ".../db" shows kFolderMissing while only ".../dbs" exists.
  p.setColor(QPalette::Base, vantor::ToQColor(FolderExists(Edit->text().toStdString()) ? kFolderFound : kFolderMissing));
  Edit->setPalette(p);
}

void TfrmMain::BrowseFolder(QLineEdit* Edit, const QString& Caption) {
  QString folder = Edit->text();
  // The current text is passed as the start folder. The edit is overwritten only when the user
  // accepts, and a cancel leaves it untouched.
  if (SelectAFolder(Caption, folder, QFileDialog::ShowDirsOnly, this)) Edit->setText(folder);
}

void TfrmMain::ApplyDBFolder() {
  // Nothing is written unless the user confirms.
  if (!vantor::ConfirmUser("Are you sure you want to change the default DB path?")) return;
  std::string why;
  // The edit's text goes to BLASTDB as typed. When SetEnvVariable refuses, it fills why, and that
  // reason follows the fixed prefix in the message.
  if (!vantor::SetEnvVariable("BLASTDB", edtBlastDB->text().toStdString(), true, &why))
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, "Cannot set BLASTDB. " + why);
}

void TfrmMain::AutoDetect() {
  // Without an installation folder the per-user default, never a relative "DB/" for BLASTDB.
  const std::string path = vantor::blast::DefaultBlastFolder();
  edtBlast->setText(QString::fromStdString(path));
  // DatabaseFolderFor derives the database folder from the main folder just set, as
  // ReadToolhubSettings does for its default.
  edtBlastDB->setText(QString::fromStdString(vantor::blast::DatabaseFolderFor(path)));
}

void TfrmMain::SaveSettings() {
  // A window that never read its settings would overwrite them with empty folders.
  if (!FInitialized) return;
  // The settings are rebuilt from the live window, not from what was read, so moves, resizes and
  // edits made since InitLauncher are kept.
  try {
    RToolhubSettings s;
    s.Left = x();
    s.Top = y();
    // OuterSize includes the frame, matching what SetOuterSize expects when the settings are read
    // back.
    const QSize outer = OuterSize(this);
    s.Width = outer.width();
    s.Height = outer.height();
    s.BlastFolder = edtBlast->text().toStdString();
    s.BlastDBFolder = edtBlastDB->text().toStdString();
    TVantorIniFile ini = CreateEx(kAppTitle, true);
    WriteToolhubSettings(ini, s);
    // Write failures are only logged through qDebug, never shown to the user.
    if (ini.WriteFailed()) qDebug("Cannot save INI file to disk. File name: %s", kAppTitle);
  } catch (...) {
    qDebug("Cannot save INI file to disk. File name: %s", kAppTitle);
  }
}

}  // namespace toolhub
