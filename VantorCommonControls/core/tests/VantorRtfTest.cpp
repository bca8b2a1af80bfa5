/*
 * Tests the RTF writer. Escape turns UTF-8 text into text that RTF reads literally, and a writer
 * builds a document from a font table, a colour table numbered from 1 in order of first use, and
 * coloured, optionally bold runs split into paragraphs.
 */
#include "VantorRtf.h"

#include <gtest/gtest.h>

namespace {

using vantor::TRtfWriter;

TEST(TRtfWriter, EscapesSpecialAndNonAsciiCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"a\\b{c}d", "a\\\\b\\{c\\}d"},
      {"x\ty", "x\\tab y"},
      {"\xC3\xA9t\xC3\xA9", "\\u233?t\\u233?"},        // été
      {"\xE2\x82\xAC", "\\u8364?"},                      // euro sign
      {"\xEF\xBF\xBD", "\\u-3?"},                        // U+FFFD as signed 16 bits
      {"\xF0\x9F\xA7\xAC", "\\u-10178?\\u-8724?"},       // U+1F9EC as a surrogate pair
      {"\x80 \xE9", "\\u8364? \\u233?"},                // stray bytes read as Windows-1252
      {std::string("a\0b", 3), "a b"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(TRtfWriter::Escape(in), out) << in;
}

TEST(TRtfWriter, ColourTableRunsAndParagraphs) {
  TRtfWriter w("DejaVu Sans Mono", 9);
  w.AddRun("grey", 0x808080);
  w.NewParagraph();
  w.AddRun("blue bold", 0xFF0000, true);
  w.AddRun(" orange", 0x0058DF);
  w.AddRun("x\r\ny\nz", 0x0058DF);
  EXPECT_EQ(w.ColorIndex(0x808080), 1);
  EXPECT_EQ(w.ColorIndex(0x0058DF), 3);
  const std::string doc = w.Document();
  // The document must begin with the RTF header.
  EXPECT_EQ(doc.rfind("{\\rtf1\\ansi", 0), 0u);
  EXPECT_NE(doc.find("{\\fonttbl{\\f0\\fmodern\\fcharset0 DejaVu Sans Mono;}}"), std::string::npos);
  // Colours are stored blue-green-red: $FF0000 is blue, $0058DF orange.
  EXPECT_NE(doc.find("{\\colortbl ;\\red128\\green128\\blue128;\\red0\\green0\\blue255;\\red223\\green88\\blue0;}"),
            std::string::npos);
  // Size 9 becomes \fs18 because RTF counts half points, a colour code is written only when the
  // colour changes, and each line break in a run starts a new paragraph.
  EXPECT_NE(doc.find("\\fs18 \\cf1 grey\\par\n\\cf2 \\b blue bold\\cf3 \\b0  orangex\\par\ny\\par\nz}"),
            std::string::npos)
      << doc;
  // Counts braces while skipping each escaped character, so the document's groups must be balanced
  // and never close more than they open.
  int depth = 0;
  for (size_t i = 0; i < doc.size(); ++i) {
    if (doc[i] == '\\') ++i;
    else if (doc[i] == '{') ++depth;
    else if (doc[i] == '}') --depth;
    ASSERT_GE(depth, 0);
  }
  EXPECT_EQ(depth, 0);
}

}  // namespace
