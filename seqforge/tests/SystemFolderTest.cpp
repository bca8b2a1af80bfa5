// The system folder the build puts beside the programs: every picture, cursor and sound the
// windows load is there and readable, a first start sets a new user up with it, and the demo
// samples do what their README promises.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>

#include <filesystem>
#include <map>
#include <set>

#include "AsmJobEx.h"
#include "MainWindowEnv.h"
#include "ManagerFixture.h"
#include "ScopedAppFolder.h"
#include "SmplBrkImport.h"
#include "VantorRichLog.h"
#include "VantorShell.h"
#include "VectorProcessing.h"
#include "cStrGrid.h"

namespace fs = std::filesystem;

namespace {

fs::path BuiltSystem() { return fs::path(SEQFORGE_EXE).parent_path() / "system"; }
fs::path BuiltSamples() { return BuiltSystem() / "Samples"; }

// The windows look for the system folder beside their program folder: for one test they are
// given a program folder of the test's own with the built system folder linked in, never a link
// beside the test program, which other runs share.
struct BuiltSystemBeside {
  BuiltSystemBeside() {
    std::error_code ec;
    fs::create_directory_symlink(BuiltSystem(), Dir / "system", ec);
    if (ec) ADD_FAILURE() << "cannot link " << BuiltSystem() << ": " << ec.message();
    else Made = true;
  }
  testsupport::TempDir Dir;
  testsupport::ScopedAppFolder Program{Dir.path()};
  bool Made = false;
};

std::set<std::string> FileNames(const fs::path& Folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(Folder)) names.insert(e.path().filename().string());
  return names;
}

}  // namespace

TEST(SystemFolder, EveryPictureTheWindowsLoadIsBuiltInItsSize) {
  struct RPicture {
    const char* File;
    QSize Size;  // empty: any size
  };
  const RPicture pictures[] = {
      // The program icons of the .desktop entries.
      {"Graphics/seqforge.png", {128, 128}}, {"Graphics/traceview.png", {128, 128}},
      {"Graphics/seqmirror.png", {128, 128}}, {"Graphics/toolhub.png", {128, 128}},
      {"Graphics/costwise.png", {128, 128}},
      // The tool bar buttons that show pictures only.
      {"Graphics/btnNewTask.png", {32, 32}}, {"Graphics/btnTraceview.png", {32, 32}},
      {"Graphics/btnSettings.png", {32, 32}},
      // The Project Manager's page icons fill its 48 x 48 image.
      {"Graphics/tabBuilder.png", {48, 48}}, {"Graphics/tabConverter.png", {48, 48}},
      {"Graphics/tabLog.png", {48, 48}}, {"Graphics/tabMutations.png", {48, 48}},
      {"Graphics/tabProjOpt.png", {48, 48}}, {"Graphics/tabTrim.png", {48, 48}},
      {"Graphics/tabVectors.png", {48, 48}},
      // The grid draws a circle at (left + 1, top + 1) of a 12 pixel row.
      {"Graphics/CircleNormal.bmp", {10, 10}}, {"Graphics/CircleReverse.bmp", {10, 10}},
      {"Graphics/ManagerTop.png", {}}, {"Graphics/about.png", {}}, {"Graphics/WorkFlow.png", {}},
      {"Graphics/DNACorvoLogo.jpg", {}}, {"Graphics/seq recognition - keep.png", {}},
      {"Graphics/seq recognition - cut.png", {}}, {"Graphics/QV.bmp", {}}, {"Cursors/Grid cursor.bmp", {}},
  };
  for (const RPicture& p : pictures) {
    SCOPED_TRACE(p.File);
    QImage img;
    ASSERT_TRUE(img.load(QString::fromStdString((BuiltSystem() / p.File).string())));
    if (!p.Size.isEmpty()) {
      EXPECT_EQ(img.size(), p.Size);
    }
    // Drawn, not blank.
    std::set<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) colours.insert(img.pixel(x, y));
    EXPECT_GE(colours.size(), 2u);
  }
  // The switches and the outside program are the user's to add; the agreement is shipped.
  for (const char* absent : {"OnlyOneInstance", "lazy_add_all", "lazy_assemble_@AddAll_btn_press", "7za"})
    EXPECT_FALSE(fs::exists(BuiltSystem() / absent)) << absent;
  EXPECT_TRUE(fs::exists(BuiltSystem() / "license.txt"));
}

TEST(SystemFolder, TheSoundsAreShortQuietWaves) {
  for (const char* name :
       {"Notify", "NewMessage", "Error", "Done", "Updating", "NotFound", "FirstRun"}) {
    SCOPED_TRACE(name);
    QFile f(QString::fromStdString((BuiltSystem() / "Sounds" / (std::string(name) + ".wav")).string()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    ASSERT_GE(b.size(), 44);
    const auto u16 = [&](int At) { return qFromLittleEndian<quint16>(b.constData() + At); };
    const auto u32 = [&](int At) { return qFromLittleEndian<quint32>(b.constData() + At); };
    EXPECT_EQ(b.left(4), QByteArray("RIFF"));
    EXPECT_EQ(b.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(u16(20), 1) << "PCM";
    const int channels = u16(22), rate = static_cast<int>(u32(24)), bits = u16(34);
    ASSERT_EQ(bits, 16);
    EXPECT_EQ(b.mid(36, 4), QByteArray("data"));
    const int samples = static_cast<int>(u32(40)) / 2;
    ASSERT_EQ(44 + samples * 2, b.size());
    const double seconds = static_cast<double>(samples) / channels / rate;
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, 1.0);
    int peak = 0;
    for (int i = 0; i < samples; ++i)
      peak = std::max(peak, std::abs(static_cast<int>(static_cast<qint16>(u16(44 + 2 * i)))));
    EXPECT_GT(peak, 1000) << "audible";
    EXPECT_LT(peak, 32767 / 4) << "quiet";
  }
}

TEST(SystemFolder, AFirstStartSetsTheUserUpFromIt) {
  BuiltSystemBeside system;
  ASSERT_TRUE(system.Made);
  sftest::MainWindowEnv env;
  std::vector<std::string>& played = managertest::Played();
  played.clear();
  seqforge::SetSoundPlayer(managertest::RecordSound);
  // The agreement waits for its button.
  QTimer agree;
  QObject::connect(&agree, &QTimer::timeout, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
  });
  agree.start(50);
  env.CreateWindows();
  ASSERT_TRUE(env.RunStartup());
  agree.stop();
  seqforge::SetSoundPlayer(nullptr);
  ASSERT_TRUE(seqforge::FirstRun);

  // The demo samples are the user's now, offered in the recent list and opened in the explorer.
  const std::string demo = seqforge::DemoSamplesFolder();
  ASSERT_TRUE(fs::is_directory(demo)) << demo;
  EXPECT_EQ(FileNames(demo), FileNames(BuiltSamples()));
  ASSERT_FALSE(env.Mru->FileList().isEmpty());
  EXPECT_EQ(env.Mru->FileList().first().toStdString(), demo);
  EXPECT_EQ(env.Directory->DirectoryTrail().toStdString(), demo);
  EXPECT_EQ(FrmCorvo->OpenDialog->directory().absolutePath().toStdString() + "/", demo);
  EXPECT_FALSE(env.FileList->findItems(QStringLiteral("Sample1_F.scf"), Qt::MatchExactly).isEmpty());

  // Nothing the start-up looked for was missing.
  const QString log = FrmManager->Log->toPlainText();
  for (const char* missing : {"does not exist", "not found", "missing", "portable"})
    EXPECT_FALSE(log.contains(QLatin1String(missing), Qt::CaseInsensitive)) << missing << "\n" << log.toStdString();
  EXPECT_TRUE(env.Boxes.empty()) << env.Boxes.front().Text;

  // The first-run tune.
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played.front(), AppSysFolder() + "Sounds/FirstRun.wav");

  // The picture-only buttons show the drawn pictures.
  for (QAbstractButton* b : {FrmCorvo->btnNewTask, FrmCorvo->btnTraceview, FrmCorvo->btnSettings}) {
    SCOPED_TRACE(b->objectName().toStdString());
    EXPECT_TRUE(b->text().isEmpty());
    ASSERT_FALSE(b->icon().isNull());
    QImage file(QString::fromStdString(AppSysFolder() + "Graphics/" + b->objectName().toStdString() + ".png"));
    EXPECT_EQ(b->icon().pixmap(32, 32).toImage().convertToFormat(file.format()), file);
  }

  // The viewers' shared strips, the background logo, the page icon and the top logo.
  ASSERT_NE(seqforge::QvBitmap, nullptr);
  EXPECT_EQ(*seqforge::QvBitmap, QImage(QString::fromStdString(AppSysFolder() + "Graphics/QV.bmp")));
  ASSERT_NE(seqforge::CursorBitmap, nullptr);
  EXPECT_EQ(*seqforge::CursorBitmap, QImage(QString::fromStdString(AppSysFolder() + "Cursors/Grid cursor.bmp")));
  EXPECT_FALSE(FrmCorvo->ImgTiledLogo->pixmap().isNull());
  EXPECT_EQ(FrmManager->imgTabSyncIcon->pixmap().size(), QSize(48, 48));
  EXPECT_FALSE(FrmManager->imgTopLogo->pixmap().isNull());

  // A launcher of the program names the program's icon.
  ASSERT_TRUE(vantor::CreateShortcut("Demo launcher", SEQFORGE_EXE, /*OnDesktop=*/true));
  const std::string launcher = testsupport::ReadAll(env.Dir / "home/Desktop/Demo launcher.desktop");
  EXPECT_NE(launcher.find("\nIcon=" + AppSysFolder() + "Graphics/seqforge.png\n"), std::string::npos) << launcher;
}

// The demo samples in the Project Manager, as the README tells a new user to use them.
class DemoSamples : public managertest::ManagerTest {
protected:
  void SetUp() override {
    ManagerTest::SetUp();
    dir = Folder("demo");
    for (const auto& e : fs::directory_iterator(BuiltSamples()))
      fs::copy_file(e.path(), dir + e.path().filename().string());
    M->SetCurrentFolder(QString::fromStdString(dir));
  }
  void Start(QAction* Action) {
    M->AssignMainBtnAction(Action);
    QTest::mouseClick(M->btnTaskStart, Qt::LeftButton);
  }
  void AddToJob(std::initializer_list<const char*> Names) {
    QStringList paths;
    for (const char* n : Names) paths << QString::fromStdString(dir + n);
    Drop(M->JobList->viewport(), paths);
    ASSERT_EQ(M->JobList->count(), static_cast<int>(Names.size()));
  }
  TAsmJob* LastJob() const {
    auto& jobs = seqforge::JobsAwaitingContigWindow();
    return jobs.empty() ? nullptr : jobs.back().get();
  }
  std::string dir;
};

TEST_F(DemoSamples, TheSpecimenPairAssemblesIntoOneContig) {
  AddToJob({"Sample1_F.scf", "Sample1_R.scf"});
  Start(M->actStartContig);
  ASSERT_NE(LastJob(), nullptr) << LogText();
  EXPECT_TRUE(LastJob()->ContigExists());
  EXPECT_EQ(LastJob()->InputLines(), 2);
  EXPECT_TRUE(Logged(" All samples assembled.")) << LogText();
  EXPECT_FALSE(WasShown("No contig can be made"));
}

TEST_F(DemoSamples, MutationDetectionMarksTheSubstitutionAndTheHeterozygousSite) {
  AddToJob({"Sample1_F.scf", "Sample1_R.scf"});
  M->chkRefer->setChecked(true);
  M->edtReference->setText(QString::fromStdString(dir + "Reference.fasta"));
  // The README's mode: same organism, diploid, without cloning.
  Start(M->actStartMutDetA2);
  ASSERT_NE(LastJob(), nullptr) << LogText();
  const TAsmJob& job = *LastJob();
  ASSERT_EQ(job.AlignmentMode, alMutSame2);
  ASSERT_TRUE(job.RefExists());

  // The report: per row the reference's own position and what each read shows there.
  const TEnhStrGrid& grid = *M->LogMutations;
  std::map<int, std::vector<std::string>> rows;
  std::string report;
  for (int r = 1; r < grid.RowCount(); ++r) {
    int pos = 0;
    std::vector<std::string> reads;
    for (int c = 0; c + 2 < grid.ColCount(); ++c) {
      if (!grid.Cells(c, 0).ends_with(" name") || grid.Cells(c, r).empty()) continue;
      if (grid.Cells(c, r) == "Reference.fasta") pos = std::atoi(grid.Cells(c + 2, r).c_str());
      else reads.push_back(grid.Cells(c + 1, r));
    }
    rows[pos] = reads;
    report += std::to_string(pos) + ":";
    for (const std::string& b : reads) report += " " + b;
    report += "\n";
  }
  // The heterozygous site, G and A at reference position 316: a double peak in both reads.
  ASSERT_TRUE(rows.count(316)) << report;
  ASSERT_EQ(rows[316].size(), 2u) << report;
  for (const std::string& b : rows[316]) EXPECT_TRUE(b == "G:A" || b == "A:G") << report;

  // The substitution, G to C at position 734: both reads and the contig say C, and the
  // reference's cell is marked as a mismatch.
  int col = -1;
  for (int c = 0; c < job.CellCount(); ++c)
    if (job.CellHasBase(c, 0) && job.Cell2BrkBasePos(c, 0) == 734) col = c;
  ASSERT_GE(col, 0);
  EXPECT_EQ(job.Cell(col, 0).Base, 'G');
  EXPECT_EQ(job.Cell(col, 0).MismStatus, msMisUnsolved);
  EXPECT_EQ(job.Cell(col, job.ContigLine()).Base, 'C');
  for (int line = 1; line < job.ContigLine(); ++line) EXPECT_EQ(job.Cell(col, line).Base, 'C') << line;
}

TEST(DemoVectorRead, TheDefaultVectorListFindsItsRecognitionSequence) {
  TBrikImport read;
  ASSERT_TRUE(read.ImportChromatogram((BuiltSamples() / "VectorRead_F.scf").string()));
  TVectorDetector detector;
  for (const TSampleVector& v : SampleVectors) detector.Add(v.Name, v.Value, v.Active);
  detector.RebuildSearchList();
  read.Vectors.Detector = &detector;
  read.DetectVectors();
  EXPECT_EQ(read.Vectors.Left.Name, "Sample recognition seq");
  // Behind the 30 vector bases, in the good part of the read.
  EXPECT_GT(read.Vectors.Left.Starts, 25);
  EXPECT_LT(read.Vectors.Left.Starts, 40);
  EXPECT_EQ(read.Vectors.Right.Starts, -1);
}

