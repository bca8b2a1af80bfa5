#pragma once
// A small RTF writer: a colour table and runs of coloured, optionally bold text. Every RTF
// the suite writes (saved logs, reports, quotes) goes through it. Text is UTF-8; characters
// beyond ASCII are written as \u escapes, which every RTF reader understands.
#include <cstdint>
#include <string>
#include <vector>

namespace vantor {

class TRtfWriter {
public:
  // Font of the whole document and its size in points.
  explicit TRtfWriter(std::string FontName = "Courier New", int FontSizePt = 10);

  // Index of a colour ($00BBGGRR) in the colour table, added when new. Indexes start at 1;
  // 0 is the reader's automatic colour.
  int ColorIndex(uint32_t Color);
  // A run of text in a colour. CR, LF and CR LF inside it start new paragraphs.
  void AddRun(const std::string& Utf8, uint32_t Color, bool Bold = false);
  void NewParagraph();
  // The whole document.
  std::string Document() const;

  // Text escaped for RTF (no paragraph handling: line breaks become \line).
  static std::string Escape(const std::string& Utf8);

private:
  std::string FFont;
  int FSize;
  std::vector<uint32_t> FColors;
  std::string FBody;
  int FCurColor = -1;
  bool FCurBold = false;
};

}  // namespace vantor
