/*
 * Tests the general helpers: a date-time stamp from a broken-down time, email validation with its
 * error code and position, URL percent encoding, and an internet shortcut file written and then
 * read back through TIniFile.
 */
#include "CostwiseHelpers.h"

#include <gtest/gtest.h>

#include <string>

#include "IniFile.h"
#include "TestData.h"

using namespace costwise;

TEST(Helpers, DateTimeStamp) {
  // tm_mon is 0-based, so 2 prints as 03; the year prints as two digits, so 2000 gives 00.
  std::tm t{};
  t.tm_year = 2014 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 14;
  t.tm_min = 7;
  t.tm_sec = 9;
  EXPECT_EQ(DateTimeStamp(t), "14-03-05 14.07.09");
  t.tm_year = 2000 - 1900;
  t.tm_hour = 0;
  EXPECT_EQ(DateTimeStamp(t), "00-03-05 00.07.09");
  // Without an argument the stamp uses the current time, so only its length is checked: 17
  // characters, as in "yy-mm-dd hh.mm.ss".
  EXPECT_EQ(DateTimeStamp().size(), 17u);
}

TEST(Helpers, EmailCheck) {
  const std::string local64(64, 'a'), local65(65, 'a');
  // Code 0 means valid and any other value names the failure; Position is the 1-based place of the
  // offending character (4 for the space in "ana pop") and 0 when no single character is to blame.
  struct {
    std::string Text;
    int Code;
    int Position;
  } cases[] = {
      {"ana.maria.pop@lab.org", 0, 0},
      {"  ana@lab.org \t", 0, 0},
      {"j\xC3\xB6rg@lab.de", 0, 0},        // ö is allowed
      {"o'neil+x/y_z$1%2@a-b.c", 0, 0},
      {local64 + "@lab.org", 0, 0},
      {"", 2, 0},
      {"   ", 2, 0},
      {"ana.lab.org", 1, 0},
      {"j\xC3\xB3rg@lab.de", 5, 2},        // ó is not
      {"ana@lab.\xC3\xB3rg", 5, 9},
      {"ana pop@lab.org", 5, 4},
      {"@lab.org", 6, 0},
      {"ana@", 7, 0},
      {"ana@" + std::string(257, 'b'), 4, 0},
      {local65 + "@lab.org", 3, 0},
      {".ana@lab.org", 5, 0},
      {"ana.@lab.org", 5, 0},
      {"ana..pop@lab.org", 5, 0},
      {"ana@.lab.org", 5, 0},
      {"ana@lab.org.", 5, 0},
      {"ana@lab@org.ro", 10, 0},
      {"ana@lab..org", 5, 0},
      {"ana@-lab.org", 5, 0},
      {"ana@lab.org-", 5, 0},
      {"ana@lab-.org", 5, 0},
      {"ana@lab", 8, 0},
  };
  for (const auto& c : cases) {
    // Both outputs start at 99, so each case proves that IsValidEmail writes them, also for valid
    // input.
    int code = 99, pos = 99;
    EXPECT_EQ(IsValidEmail(c.Text, code, pos), c.Code == 0) << c.Text;
    EXPECT_EQ(code, c.Code) << c.Text;
    EXPECT_EQ(pos, c.Position) << c.Text;
    // The simple check must agree with the full one on every case.
    EXPECT_EQ(IsValidEmailSimple(c.Text), c.Code == 0) << c.Text;
  }
}

TEST(Helpers, PercentEncodeURL) {
  // Separators such as ?&=:/ pass unchanged, so this encoding suits a whole link, not a single
  // query value; non-ASCII text is either kept or written as hex UTF-16 code units.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"a b#c", "a%20b%23c"},
      {"x@y*z<>[\\]%", "x%40y%2Az%3C%3E%5B%5C%5D%25"},
      {"\r\n\t", "%0D%0A%09"},
      {"?&=:/|()~", "?&=:/|()~"},
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},      // the euro sign, 8364, is kept
      {"\xE2\x82\xAD", "%20AD"},             // 8365 is not
      {"\xC3\x9F", "\xC3\x9F"},
      {"\xF0\x9F\x98\x80", "%D83D%DE00"},    // two UTF-16 code units
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(PercentEncodeURL(in), out) << in;
}

TEST(Helpers, InternetShortcutFile) {
  testsupport::TempDir dir;
  const std::string file = dir.str() + "Place order now.url";
  ASSERT_TRUE(WriteInternetShortcut(file, "https://x.example/a?b=1&c=%20"));
  TIniFile ini(file);
  EXPECT_EQ(ini.ReadString("InternetShortcut", "URL", ""), "https://x.example/a?b=1&c=%20");
  const std::string text = testsupport::ReadAll(file);
  EXPECT_NE(text.find("[InternetShortcut]"), std::string::npos);
  EXPECT_NE(text.find("URL=https://x.example/a?b=1&c=%20"), std::string::npos);

  // A file in a directory that does not exist is not written, and the call returns false.
  EXPECT_FALSE(WriteInternetShortcut(dir.str() + "missing/x.url", "https://x.example/"));
}
