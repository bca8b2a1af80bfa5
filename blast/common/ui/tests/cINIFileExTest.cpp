/*
 * Tests the settings helpers against a real file in a scratch data folder: opening by name and
 * refusing paths, round trips of check boxes, dates, colours and fonts with explicit sections,
 * form positions, and a container's check boxes and radio buttons. The SettingsEnv fixture points
 * XDG_DATA_HOME at a temporary folder for each test, so CreateEx writes only there. Afterwards it
 * restores the old value, or unsets the variable if there was none.
 */
#include "cINIFileEx.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "TestData.h"
#include "VantorAssert.h"

namespace {

// Points the per-user data folder at a scratch folder for one test.
class SettingsEnv : public ::testing::Test {
protected:
  void SetUp() override {
    // getenv returns null when the variable is unset, which FHad keeps apart from a set but empty
    // value.
    const char* old = std::getenv("XDG_DATA_HOME");
    FOld = old ? old : "";
    FHad = old != nullptr;
    // The last argument 1 replaces any value already set.
    setenv("XDG_DATA_HOME", FDir.str().c_str(), 1);
  }
  void TearDown() override {
    if (FHad) setenv("XDG_DATA_HOME", FOld.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
  }
  testsupport::TempDir FDir;
  std::string FOld;
  bool FHad = false;
};

TEST_F(SettingsEnv, CreateExByNameMakesFolderAndRefusesPaths) {
  {
    // The block ends ini's life before the file is read back from disk below.
    TVantorIniFile ini = CreateEx("Seqmirror", true);
    EXPECT_TRUE(ini.WriteString("S", "k", "v"));
  }
  EXPECT_TRUE(std::filesystem::is_directory(FDir.path() / "Seqmirror"));
  // Looks for the raw line k=v inside <data>/Seqmirror/Seqmirror.ini.
  EXPECT_NE(testsupport::ReadAll(FDir.path() / "Seqmirror" / "Seqmirror.ini").find("k=v"), std::string::npos);
  try {
    CreateEx("C:\\x", true);
    FAIL() << "no error";
  } catch (const EIniError& e) {
    EXPECT_STREQ(e.what(), "INIFile error. The parameter cannot be a full path!");
  }
  EXPECT_THROW(CreateEx("/tmp/x", false), EIniError);
  // An empty name fails the assertion rather than raising EIniError.
  EXPECT_THROW(CreateEx("", false), vantor::EAssertionFailed);
}

TEST_F(SettingsEnv, CheckboxStatesDatesColoursAndFontsWithSection) {
  TVantorIniFile ini = CreateEx("Traceview", true);
  // This current section must survive every explicit-section call, as the last check of the test
  // confirms.
  ini.Section = "Current";
  for (TCheckBoxState s : {cbUnchecked, cbChecked, cbGrayed}) {
    WriteCheckbox(ini, "Boxes", "chk", s);
    EXPECT_EQ(ReadCheckbox(ini, "Boxes", "chk", cbUnchecked), s);
  }
  // An absent key returns the given default, here grayed.
  EXPECT_EQ(ReadCheckbox(ini, "Boxes", "absent", cbGrayed), cbGrayed);
  // 3 is one past cbGrayed, the smallest stored number that ReadCheckbox refuses.
  ini.WriteInteger("Boxes", "bad", 3);
  try {
    ReadCheckbox(ini, "Boxes", "bad", cbUnchecked);
    FAIL() << "no error";
  } catch (const EIniError& e) {
    EXPECT_STREQ(e.what(), "Cannot read checkbox state from INI for bad");
  }

  WriteDateU(ini, "Dates", "Last", vantor::EncodeDate(2014, 3, 5));
  // The raw stored text is checked, not only the round trip.
  EXPECT_EQ(ini.ReadString("Dates", "Last", ""), "2014-03-05");
  EXPECT_DOUBLE_EQ(ReadDateU(ini, "Dates", "Last", 0), vantor::EncodeDate(2014, 3, 5));
  ini.WriteString("Dates", "Junk", "5th of March");
  // Unparsable text falls back to the given 42.
  EXPECT_DOUBLE_EQ(ReadDateU(ini, "Dates", "Junk", 42), 42);
  EXPECT_DOUBLE_EQ(ReadDateU(ini, "Dates", "None", 7), 7);

  WriteColor(ini, "Colors", "Base", 0x0000FF);
  EXPECT_EQ(ReadColor(ini, "Colors", "Base", 0), 0x0000FFu);
  EXPECT_EQ(ReadColor(ini, "Colors", "None", 0x123456), 0x123456u);

  RFontSpec f;
  f.Name = "DejaVu Sans";
  f.Size = 11;
  // Style is a set of flags combined with |.
  f.Style = fsBold | fsItalic;
  WriteFont(ini, "Fonts", "Grid", f);
  RFontSpec back;
  EXPECT_TRUE(ReadFont(ini, "Fonts", "Grid", back));
  EXPECT_EQ(back.Name, "DejaVu Sans");
  EXPECT_EQ(back.Size, 11);
  EXPECT_EQ(back.Style, fsBold | fsItalic);
  RFontSpec untouched;
  EXPECT_FALSE(ReadFont(ini, "Fonts", "Absent", untouched));
  EXPECT_EQ(ini.Section, "Current");  // the explicit-section forms leave the current one alone
}

TEST_F(SettingsEnv, FormPositionRoundTrip) {
  TVantorIniFile ini = CreateEx("Toolhub", true);
  QWidget form;
  form.setObjectName("FrmMain");
  ReadFormPos(ini, &form);  // fresh file: nothing moves
  form.move(40, 30);
  form.resize(300, 200);
  WriteFormPos(ini, &form);
  // The default of true would show through if Maximized had not been written as false.
  EXPECT_FALSE(ini.ReadBool("FrmMain", "Maximized", true));
  EXPECT_EQ(ini.ReadInteger("FrmMain", "Width", 0), 300);
  EXPECT_EQ(ini.ReadInteger("FrmMain", "Height", 0), 200);

  QWidget other;
  other.setObjectName("FrmOther");
  // Only Top is written, yet ReadFormPos still applies its defaults of 100 for Left, Width and
  // Height.
  ini.WriteInteger("FrmOther", "Top", 12);
  ReadFormPos(ini, &other);
  EXPECT_EQ(other.y(), 12);
  EXPECT_EQ(other.x(), 100);
  EXPECT_EQ(other.width(), 100);
  EXPECT_EQ(other.height(), 100);
}

TEST_F(SettingsEnv, ControlGroupRoundTrip) {
  TVantorIniFile ini = CreateEx("Seqmirror", true);
  QWidget box;
  box.setObjectName("grpOptions");
  // The boxes are owned by box through their parent, so they are deleted along with it.
  auto* a = new QCheckBox(&box);
  a->setObjectName("chkA");
  a->setTristate(true);
  a->setCheckState(Qt::PartiallyChecked);
  auto* b = new QCheckBox(&box);
  b->setObjectName("chkB");
  b->setChecked(true);
  auto* r = new QRadioButton(&box);
  r->setObjectName("radX");
  r->setChecked(true);
  WriteCtrlGroup(ini, &box);
  // A partially checked box is stored as 2 (cbGrayed) and a checked one as 1.
  EXPECT_EQ(ini.ReadInteger("grpOptions", "chkA", -1), 2);
  EXPECT_EQ(ini.ReadInteger("grpOptions", "chkB", -1), 1);

  // Every control is changed before reading back, so each check proves its value came from the
  // file.
  a->setCheckState(Qt::Unchecked);
  b->setChecked(false);
  r->setChecked(false);
  ReadCtrlGroup(ini, &box, false);
  // Partial comes back because ReadCtrlGroup turns tristate on for a grayed state before setting
  // it.
  EXPECT_EQ(a->checkState(), Qt::PartiallyChecked);
  EXPECT_TRUE(b->isChecked());
  EXPECT_TRUE(r->isChecked());
}

}  // namespace
