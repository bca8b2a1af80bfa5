/*
 * Tests for the INI file class and the settings base built on it; each test writes real files in a
 * temporary folder and checks the exact text that results. The TIniFile tests cover matching
 * sections and keys without regard to case, keeping comments, line ends and key spelling through
 * an edit, falling back to the default on malformed values, and handling a second writer, a failed
 * write and a symbolic link. The SettingsFile fixture sets the global AppName, which
 * TVantorIniBase uses to build its path, and points the data folder into a sandbox.
 */
#include "IniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "cIO.h"
#include "IOTestEnv.h"
#include "TestData.h"
#include "VantorAssert.h"
#include "VantorIniBase.h"

using testsupport::ReadAll;
using testsupport::TempDir;
using testsupport::WriteAll;

namespace {

TEST(TIniFile, WritesSectionsAndKeysAsExpectedText) {
  TempDir dir;
  const std::string path = (dir / "a.ini").string();
  TIniFile ini(path);
  EXPECT_TRUE(ini.WriteString("Main", "Caption", "Hello"));
  EXPECT_TRUE(ini.WriteInteger("Main", "Top", -12));
  EXPECT_TRUE(ini.WriteBool("Other", "Flag", true));
  // Sections and keys match without regard to case, so this overwrites Caption in place and the
  // stored key keeps its first spelling.
  EXPECT_TRUE(ini.WriteString("MAIN", "caption", "Bye"));  // same key, other case
  // "main" finds the existing Main section, so Ratio is appended after Top rather than starting a
  // new section.
  EXPECT_TRUE(ini.WriteFloat("main", "Ratio", 1.3));
  // Sections are separated by one blank line, and the boolean true is written as 1.
  EXPECT_EQ(ReadAll(path), "[Main]\nCaption=Bye\nTop=-12\nRatio=1.3\n\n[Other]\nFlag=1\n");
}

TEST(TIniFile, KeepsCommentsBlankLinesLineEndsAndKeyCase) {
  TempDir dir;
  const auto path = dir / "b.ini";
  // The file has CRLF line ends, a comment line, and a key with a blank before the equals sign.
  WriteAll(path, "; settings\r\n[Win]\r\nLeft = 5\r\n\r\n[Next]\r\nA=1\r\n");
  TIniFile ini(path.string());
  EXPECT_EQ(ini.ReadInteger("win", "LEFT", 0), 5);
  // Only the text after the equals sign is replaced, so the line becomes "Left =7" and keeps its
  // spelling and blank.
  ini.WriteInteger("WIN", "left", 7);
  // A new key goes after the section's last key, before the blank line that separates it from
  // Next, and uses CRLF like the rest of the file.
  ini.WriteString("Win", "New", "x");
  // Deleting the only key of Next leaves its header line in place.
  ini.DeleteKey("Next", "a");
  EXPECT_EQ(ReadAll(path), "; settings\r\n[Win]\r\nLeft =7\r\nNew=x\r\n\r\n[Next]\r\n");
}

TEST(TIniFile, ReadsValuesAsTheProfileFunctionsDo) {
  TempDir dir;
  const auto path = dir / "c.ini";
  WriteAll(path,
           "orphan=1\n[S]\n  Quoted = \"  two words \"  \nSingle='x'\nHex=$FF\nHex2=0x10\nNeg=-3\n"
           "Bad=12abc\nBig=99999999999\nBoolNo=0\nBoolYes=7\nBoolText=true\nF=2.5\nFBad=2,5\n;Hidden=1\n"
           "[S]\nLater=1\n");
  TIniFile ini(path.string());
  // Outer blanks are stripped first, then one pair of matching quotes, so the blanks inside the
  // quotes stay.
  EXPECT_EQ(ini.ReadString("S", "quoted", "d"), "  two words ");
  EXPECT_EQ(ini.ReadString("S", "Single", "d"), "x");
  // Both $ and 0x mark hex: $FF gives 255 and 0x10 gives 16.
  EXPECT_EQ(ini.ReadInteger("S", "Hex", 0), 255);
  EXPECT_EQ(ini.ReadInteger("S", "Hex2", 0), 16);
  EXPECT_EQ(ini.ReadInteger("S", "Neg", 0), -3);
  // Trailing letters, and a number too large for an int, both give the default instead of a
  // partial value.
  EXPECT_EQ(ini.ReadInteger("S", "Bad", 42), 42);
  EXPECT_EQ(ini.ReadInteger("S", "Big", 42), 42);
  EXPECT_FALSE(ini.ReadBool("S", "BoolNo", true));
  // Any non-zero number reads as true; only the number 0 reads as false.
  EXPECT_TRUE(ini.ReadBool("S", "BoolYes", false));
  EXPECT_FALSE(ini.ReadBool("S", "BoolText", false));  // not a number: the default
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "F", 0), 2.5);
  // A comma as decimal separator is not accepted, so the default is returned.
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "FBad", 9), 9);
  // A line starting with a semicolon is a comment, not a key.
  EXPECT_FALSE(ini.ValueExists("S", "Hidden"));
  // Keys before the first section header belong to no section, so not even an empty section name
  // finds them.
  EXPECT_FALSE(ini.ValueExists("", "orphan"));
  EXPECT_FALSE(ini.ValueExists("S", "Later"));  // the first section of a name counts
  EXPECT_EQ(ini.ReadString("Missing", "x", "def"), "def");
  // Each header is listed as it appears, including a repeated name.
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"S", "S"}));
}

TEST(TIniFile, LineBreakInValueCannotPlantKeys) {
  TempDir dir;
  const auto path = dir / "d.ini";
  TIniFile ini(path.string());
  ini.WriteString("S", "Path", "a\r\n[Evil]\nKey=1");
  EXPECT_FALSE(ini.SectionExists("Evil"));
  // Each CR and each LF becomes one blank, so the CRLF pair gives two blanks and no line break
  // reaches the file.
  EXPECT_EQ(ini.ReadString("S", "Path", ""), "a  [Evil] Key=1");
}

TEST(TIniFile, SeesChangesMadeByAnotherWriter) {
  TempDir dir;
  const auto path = dir / "e.ini";
  TIniFile a(path.string()), b(path.string());
  a.WriteString("S", "K", "1");
  EXPECT_EQ(b.ReadString("S", "K", ""), "1");
  b.WriteString("S", "K2", "2");
  // Each write works on the file as it is now, not on what this object saw before, so b's key K2
  // survives.
  a.WriteString("S", "K3", "3");  // must not drop b's key
  EXPECT_EQ(ReadAll(path), "[S]\nK=1\nK2=2\nK3=3\n");
}

TEST(TIniFile, FailedWriteIsReportedAndLeavesNothingBehind) {
  TempDir dir;
  const auto path = dir / "no-such-folder" / "f.ini";
  TIniFile ini(path.string());
  // The parent folder does not exist, so the write cannot create the file.
  EXPECT_FALSE(ini.WriteString("S", "K", "v"));
  EXPECT_TRUE(ini.WriteFailed());
  EXPECT_FALSE(ini.LastError().empty());
  // The failed value is not kept in memory either: the read returns the default.
  EXPECT_EQ(ini.ReadString("S", "K", "def"), "def");
}

TEST(TIniFile, EraseSectionKeepsTheOthers) {
  TempDir dir;
  const auto path = dir / "g.ini";
  WriteAll(path, "[A]\nx=1\n\n[B]\ny=2\n\n[C]\nz=3\n");
  TIniFile ini(path.string());
  // The section name matches without regard to case, and B's separating blank line goes with it.
  ini.EraseSection("b");
  EXPECT_EQ(ReadAll(path), "[A]\nx=1\n\n[C]\nz=3\n");
  EXPECT_EQ(ini.ReadSection("C"), std::vector<std::string>{"z"});
}

// ---- the settings base: file location, colours, fonts, dates

class SettingsFile : public ::testing::Test {
protected:
  // TVantorIniBase takes its file name from the global AppName, so each test sets it and TearDown
  // clears it again.
  void SetUp() override { AppName = "DNA Corvo"; }
  void TearDown() override { AppName.clear(); }
  iotest::XdgSandbox sandbox;
  // The data folder lies inside the sandbox, keeping these tests away from real user settings.
  std::filesystem::path data = sandbox.Dir.str() + "data";
};

TEST_F(SettingsFile, LivesInTheDataFolderNamedAfterTheApplication) {
  // The path is data folder, then AppName as a folder, then AppName with .ini.
  const std::string expected = (data / "DNA Corvo" / "DNA Corvo.ini").string();
  EXPECT_EQ(TVantorIniBase::IniFilePath(), expected);
  EXPECT_TRUE(TVantorIniBase::IniFileMissing());
  {
    TVantorIniBase r(omIniRead, "FrmMain");
    // Opening for reading creates no folder, and reads give their defaults while the file is
    // absent.
    EXPECT_FALSE(std::filesystem::exists(data / "DNA Corvo"));  // reading creates nothing
    EXPECT_EQ(r.ReadInteger("Top", 3), 3);
  }
  TVantorIniBase w(omIniWrite, "FrmMain");
  EXPECT_EQ(w.Section, "FrmMain");
  EXPECT_TRUE(w.WriteInteger("Top", 10));
  // The first write in write mode creates the folder and the file.
  EXPECT_FALSE(TVantorIniBase::IniFileMissing());
  EXPECT_EQ(ReadAll(expected), "[FrmMain]\nTop=10\n");
}

TEST_F(SettingsFile, BadApplicationNamesAreProgrammingErrors) {
  // An empty AppName and one given as a full path both raise an assertion failure in the
  // constructor, whatever the mode.
  AppName = "";
  try {
    TVantorIniBase r(omIniRead, "S");
    FAIL();
  } catch (const vantor::EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("AppName is empty!"), std::string::npos);
  }
  AppName = "C:\\x";
  try {
    TVantorIniBase r(omIniWrite, "S");
    FAIL();
  } catch (const vantor::EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("\"AppName\" cannot be a full path!"), std::string::npos);
  }
}

TEST_F(SettingsFile, ColoursByNameOrHexAndBadTextGivesDefault) {
  TVantorIniBase ini(omIniWrite, "Colors");
  ini.WriteColor("A", 0x0000FF);
  // A value with the high byte set is a system colour and is written by name, like the known
  // colour A.
  ini.WriteColor("B", 0xFF00000F);     // a system colour
  ini.WriteColor("C", 0x00123456);
  ini.WriteString("D", "clskyblue");
  ini.WriteString("E", "reddish");
  ini.WriteString("F", "16711680");
  // Colours without a name are written as $ and eight hex digits; text written as strings is
  // stored unchanged.
  EXPECT_EQ(ReadAll(TVantorIniBase::IniFilePath()), "[Colors]\nA=clRed\nB=clBtnFace\nC=$00123456\nD=clskyblue\nE=reddish\nF=16711680\n");
  EXPECT_EQ(ini.ReadColor("A", 0), 0x0000FFu);
  EXPECT_EQ(ini.ReadColor("B", 0), 0xFF00000Fu);
  EXPECT_EQ(ini.ReadColor("C", 0), 0x00123456u);
  // Colour names match without regard to case.
  EXPECT_EQ(ini.ReadColor("D", 0), 0xF0CAA6u);
  // Text that is neither a colour name nor a number gives the default.
  EXPECT_EQ(ini.ReadColor("E", 0x808080), 0x808080u);
  // A plain decimal number is read as the colour value.
  EXPECT_EQ(ini.ReadColor("F", 0), 0xFF0000u);
  EXPECT_EQ(ini.ReadColor("Absent", 0x1FFFFFFF), 0x1FFFFFFFu);
}

TEST_F(SettingsFile, FontAsFiveKeys) {
  TVantorIniBase ini(omIniWrite, "F");
  RFontSpec f;
  EXPECT_FALSE(ini.ReadFont("Log", f));
  f.Name = "DejaVu Sans Mono";
  f.CharSet = 1;
  f.Color = 0x800000;
  f.Size = 11;
  f.Style = fsBold | fsUnderline;
  ini.WriteFont("Log", f);
  // The font is stored as five keys named by prefixing Log; the style is the bit set of the flags,
  // here 5.
  EXPECT_EQ(ReadAll(TVantorIniBase::IniFilePath()),
            "[F]\nLogName=DejaVu Sans Mono\nLogCharSet=1\nLogColor=8388608\nLogSize=11\nLogStyle=5\n");
  RFontSpec g;
  ASSERT_TRUE(ini.ReadFont("log", g));
  EXPECT_EQ(g.Name, f.Name);
  EXPECT_EQ(g.Size, 11);
  EXPECT_EQ(g.Style, 5);
  EXPECT_EQ(g.Color, 0x800000u);
  // Without the Name key nothing is read, even when the other four exist.
  ini.DeleteKey("F", "LogName");
  RFontSpec h;
  h.Name = "Keep";
  EXPECT_FALSE(ini.ReadFont("Log", h));
  EXPECT_EQ(h.Name, "Keep");
}

TEST_F(SettingsFile, DatesInOneFormatWhateverTheText) {
  TVantorIniBase ini(omIniWrite, "D");
  const double d = vantor::EncodeDate(2014, 3, 5);
  // Day 0 is 1899-12-30, so this date is day 41703.
  EXPECT_DOUBLE_EQ(d, 41703.0);
  ini.WriteDateU("Last", d + 0.75);  // the time of day is not kept
  EXPECT_EQ(ini.ReadString("Last", ""), "2014-03-05");
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"2015-10-03", vantor::EncodeDate(2015, 10, 3)},
      {"2015-1-3", vantor::EncodeDate(2015, 1, 3)},
      {"1899-12-30", 0},
      {"03.10.2015", -1},
      {"2015-02-29", -1},
      {"2016-02-29", vantor::EncodeDate(2016, 2, 29)},
      {"15-10-03", -1},
      {"2015-10-03 10:00", -1},
      {"", -1},
  };
  // Only year-month-day with a four-digit year and a real calendar date is read; one- or two-digit
  // months and days are allowed, and any other text gives the default -1.
  for (const auto& c : cases) {
    ini.WriteString("Date", c.text);
    EXPECT_DOUBLE_EQ(ini.ReadDateU("Date", -1), c.expected) << c.text;
  }
}

TEST(TIniFile, LinkedSettingsStayLinkedAndReadOnlySettingsAreLeftSilently) {
  TempDir dir;
  iotest::MessageCatcher msgs;
  std::filesystem::create_directories(dir / "dotfiles");
  WriteAll(dir / "dotfiles" / "real.ini", "[S]\nA=1\n");
  // The link is relative to the folder holding it.
  std::filesystem::create_symlink("dotfiles/real.ini", dir / "app.ini");
  {
    TIniFile ini((dir / "app.ini").string());
    EXPECT_TRUE(ini.WriteString("S", "B", "2"));
    EXPECT_TRUE(ini.WriteString("S", "C", "3"));
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "app.ini"));
  // Writes go through the link into the target file, and the link itself stays a link.
  EXPECT_EQ(ReadAll(dir / "dotfiles" / "real.ini"), "[S]\nA=1\nB=2\nC=3\n");

  // Making the target read-only makes the next write fail.
  ASSERT_EQ(::chmod((dir / "dotfiles" / "real.ini").c_str(), 0444), 0);
  TIniFile ini((dir / "app.ini").string());
  EXPECT_FALSE(ini.WriteString("S", "D", "4"));
  EXPECT_TRUE(ini.WriteFailed());
  EXPECT_EQ(ReadAll(dir / "dotfiles" / "real.ini"), "[S]\nA=1\nB=2\nC=3\n");
  // The failure is reported only through the return value and WriteFailed, never as a shown
  // message.
  EXPECT_TRUE(msgs.Shown.empty());
}

}  // namespace
