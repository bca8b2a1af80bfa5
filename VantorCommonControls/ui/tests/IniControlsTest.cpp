/*
 * Tests how TVantorIniFile saves and restores widget state. The fixture sets AppName and an XDG
 * sandbox so IniFilePath lands under a temporary data folder, and it adds named children to a
 * form. Write and Read choose the stored value by the widget's class and use its object name as
 * the key, in the section given to CreateW or CreateR. WriteGroup and ReadGroup walk the form's
 * children and pass over classes that Write rejects.
 */
#include "cINIFile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include "cIO.h"
#include "../../core/tests/IOTestEnv.h"
#include "TestData.h"

using testsupport::ReadAll;
using testsupport::TempDir;
using testsupport::WriteAll;

namespace {

// AppName selects the application folder under the data directory; TearDown clears it so later
// tests don't inherit it.
class IniControls : public ::testing::Test {
protected:
  void SetUp() override {
    AppName = "Seqforge Test";
    form.setObjectName("FrmTest");
  }
  void TearDown() override { AppName.clear(); }
  template <class T>
  T* Add(const char* name) {
    auto* w = new T(&form);
    w->setObjectName(name);
    return w;
  }
  iotest::XdgSandbox sandbox;
  // The data directory inside the sandbox; tests that pre-write the ini file create the AppName
  // folder below it first.
  std::filesystem::path data = sandbox.Dir.str() + "data";
  QWidget form;
};

TEST_F(IniControls, EachControlClassStoresItsStateUnderItsName) {
  auto* spin = Add<QSpinBox>("spnLimit");
  spin->setRange(0, 1000);
  spin->setValue(250);
  auto* chk = Add<QCheckBox>("chkGray");
  chk->setTristate(true);
  chk->setCheckState(Qt::PartiallyChecked);
  auto* chk2 = Add<QCheckBox>("chkOn");
  chk2->setChecked(true);
  auto* rad = Add<QRadioButton>("radA");
  rad->setChecked(true);
  auto* edt = Add<QLineEdit>("edtName");
  edt->setText("Mütze = cap");
  auto* tabs = Add<QTabWidget>("pgc");
  tabs->addTab(new QWidget, "a");
  tabs->addTab(new QWidget, "b");
  tabs->setCurrentIndex(1);
  QAction act(&form);
  act.setObjectName("actSound");
  act.setCheckable(true);
  act.setChecked(true);
  {
    // The writer lives in its own block, so it is destroyed before the file is read back.
    auto ini = TVantorIniFile::CreateW("FrmTest");
    for (QObject* c : std::initializer_list<QObject*>{spin, chk, chk2, rad, edt, tabs, &act}) ini.Write(c);
  }
  // Check boxes store their state as 0, 1 or 2; radio buttons and actions store 1 when checked;
  // tabs store the current index; line edits store their text verbatim, including "=" and
  // non-ASCII.
  EXPECT_EQ(ReadAll(TVantorIniFile::IniFilePath()),
            "[FrmTest]\nspnLimit=250\nchkGray=2\nchkOn=1\nradA=1\nedtName=Mütze = cap\npgc=1\nactSound=1\n");

  spin->setValue(1);
  chk->setCheckState(Qt::Unchecked);
  chk2->setChecked(false);
  rad->setChecked(false);
  edt->clear();
  tabs->setCurrentIndex(0);
  act.setChecked(false);
  auto ini = TVantorIniFile::CreateR("FrmTest");
  for (QObject* c : std::initializer_list<QObject*>{spin, chk, chk2, rad, edt, tabs, &act}) ini.Read(c);
  EXPECT_EQ(spin->value(), 250);
  EXPECT_EQ(chk->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(chk2->checkState(), Qt::Checked);
  EXPECT_TRUE(rad->isChecked());
  EXPECT_EQ(edt->text(), QString::fromUtf8("Mütze = cap"));
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_TRUE(act.isChecked());
}

// A key missing from the file leaves the widget as it was, while a value that doesn't fit the
// class falls back to unchecked or 0.
TEST_F(IniControls, AbsentKeyKeepsStateAndBadValueGivesDefault) {
  std::filesystem::create_directories(data / "Seqforge Test");
  WriteAll(TVantorIniFile::IniFilePath(), "[FrmTest]\nchkBad=7\nspnBad=lots\nchkGray=2\n");
  auto* keep = Add<QCheckBox>("chkAbsent");
  keep->setChecked(true);
  auto* bad = Add<QCheckBox>("chkBad");
  bad->setChecked(true);
  auto* gray = Add<QCheckBox>("chkGray");  // not tristate: a stored 2 still shows grayed
  auto* spin = Add<QSpinBox>("spnBad");
  spin->setValue(5);
  auto ini = TVantorIniFile::CreateR("FrmTest");
  ini.ReadGroup(&form);
  EXPECT_EQ(keep->checkState(), Qt::Checked);
  EXPECT_EQ(bad->checkState(), Qt::Unchecked);
  EXPECT_EQ(gray->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(spin->value(), 0);
}

// Write and Read throw EUnsupportedControl naming the Qt class, but WriteGroup skips such
// children, so only the check box is written.
TEST_F(IniControls, UnsupportedControlNamesItsClass) {
  auto* combo = Add<QComboBox>("cmbKind");
  auto ini = TVantorIniFile::CreateW("FrmTest");
  try {
    ini.Write(combo);
    FAIL();
  } catch (const EUnsupportedControl& e) {
    EXPECT_STREQ(e.what(), "Unsupported control: QComboBox");
  }
  EXPECT_THROW(ini.Read(combo), EUnsupportedControl);
  // The group operations pass over it.
  Add<QCheckBox>("chk");
  EXPECT_NO_THROW(ini.WriteGroup(&form));
  EXPECT_EQ(ReadAll(TVantorIniFile::IniFilePath()), "[FrmTest]\nchk=0\n");
}

// A splitter is stored as a single integer, the size of its first pane, and reading restores that
// size.
TEST_F(IniControls, SplitterKeepsItsFirstPane) {
  auto* split = Add<QSplitter>("splLeft");
  split->resize(400, 100);
  split->addWidget(new QWidget);
  split->addWidget(new QWidget);
  split->setSizes({120, 275});
  auto w = TVantorIniFile::CreateW("FrmTest");
  w.Write(split);
  EXPECT_EQ(w.ReadInteger("splLeft", -1), 120);
  split->setSizes({200, 195});
  w.Read(split);
  EXPECT_EQ(split->sizes()[0], 120);
}

// Writing a maximized form records WindowState 2 with its normal bounds, and leaves the form
// unmaximized afterwards.
TEST_F(IniControls, MaximizedFormKeepsItsNormalBounds) {
  QWidget f;
  f.setObjectName("FrmMain");
  f.setGeometry(30, 40, 300, 200);
  f.show();
  const QPoint outer = f.pos();  // window position includes the frame
  f.setWindowState(Qt::WindowMaximized);
  auto ini = TVantorIniFile::CreateW("Other");
  ini.Write(&f);
  EXPECT_FALSE(f.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(ini.ReadInteger("FrmMain", "WindowState", -1), 2);
  EXPECT_EQ(ini.ReadInteger("FrmMain", "Left", -1), outer.x());
  EXPECT_EQ(ini.ReadInteger("FrmMain", "Top", -1), outer.y());
  EXPECT_EQ(ini.ReadInteger("FrmMain", "Width", -1), 300);
  EXPECT_EQ(ini.ReadInteger("FrmMain", "Height", -1), 200);

  QWidget g;
  g.setObjectName("FrmMain");
  g.setGeometry(5, 6, 100, 90);
  ini.Read(&g);  // bounds first, then the state
  // A maximized widget may report its restored size only through normalGeometry, so the check
  // falls back to size() when that is invalid.
  EXPECT_EQ(g.normalGeometry().isValid() ? g.normalGeometry().size() : g.size(), QSize(300, 200));
  EXPECT_TRUE(g.windowState() & Qt::WindowMaximized);
}

// Without a Top key the stored bounds are skipped and the geometry stays, but WindowState is still
// applied.
TEST_F(IniControls, BoundsNeedTheTopKey) {
  std::filesystem::create_directories(data / "Seqforge Test");
  WriteAll(TVantorIniFile::IniFilePath(), "[FrmMain]\nLeft=50\nWidth=10\nWindowState=2\n");
  QWidget f;
  f.setObjectName("FrmMain");
  f.setGeometry(5, 6, 100, 90);
  auto ini = TVantorIniFile::CreateR("FrmMain");
  ini.ReadCtrlPos(&f);
  EXPECT_EQ(f.geometry(), QRect(5, 6, 100, 90));
  EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
}

// WriteFont spreads the font over keys named from the prefix, with GridStyle holding the style
// flags as a bitmask. ReadFont returns true and restores family, size, flags and colour.
TEST_F(IniControls, QFontThroughTheFiveKeys) {
  QFont font("DejaVu Sans", 13);
  font.setItalic(true);
  font.setStrikeOut(true);
  auto ini = TVantorIniFile::CreateW("Fonts");
  ini.WriteFont("Grid", font, 0x0000FF);
  EXPECT_EQ(ini.ReadInteger("GridStyle", -1), fsItalic | fsStrikeOut);
  QFont back;
  uint32_t color = 0;
  ASSERT_TRUE(ini.ReadFont("Grid", back, &color));
  EXPECT_EQ(back.family(), "DejaVu Sans");
  EXPECT_EQ(back.pointSize(), 13);
  EXPECT_TRUE(back.italic());
  EXPECT_TRUE(back.strikeOut());
  EXPECT_FALSE(back.bold());
  EXPECT_EQ(color, 0x0000FFu);
}

}  // namespace
