/*
 * Builds an RTF document in pieces. AddRun writes \cf and \b control words only when colour or
 * weight changes, splits its text into paragraphs and escapes each piece into FBody. ColorIndex
 * fills the colour table as colours come in. Document then wraps the body with the font and colour
 * tables, so it must be called after the last run.
 */
#include "VantorRtf.h"

#include "Win1252.h"

namespace vantor {

namespace {

// ASCII is copied with \, { and } escaped. Tab becomes \tab and CR or LF become \line. Other
// control characters become blanks.
void AppendEscaped(std::string& out, const std::string& Utf8, size_t from, size_t to) {
  size_t i = from;
  while (i < to) {
    const auto c = static_cast<unsigned char>(Utf8[i]);
    if (c < 0x80) {
      ++i;
      if (c == '\\' || c == '{' || c == '}') {
        out += '\\';
        out += static_cast<char>(c);
      } else if (c == '\t') {
        out += "\\tab ";
      } else if (c == '\r' || c == '\n') {
        out += "\\line ";
      } else if (c < 0x20) {
        out += ' ';
      } else {
        out += static_cast<char>(c);
      }
      continue;
    }
    char32_t cp;
    size_t j = i;
    // The check j <= to rejects a sequence that would run past the end of the range; such bytes
    // are read one at a time as Windows-1252.
    if (DecodeUtf8(Utf8, j, cp) && j <= to) {
      i = j;
    } else {
      cp = Win1252ToCodePoint(c);  // a stray 8-bit byte is Windows-1252 text
      ++i;
    }
    // \uN takes a signed 16-bit number; characters past the BMP go as a surrogate pair.
    auto unit = [&out](uint32_t u) {
      out += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(u))) + "?";
    };
    if (cp > 0xFFFF) {
      const uint32_t v = static_cast<uint32_t>(cp) - 0x10000;
      unit(0xD800 + (v >> 10));
      unit(0xDC00 + (v & 0x3FF));
    } else {
      unit(static_cast<uint32_t>(cp));
    }
  }
}

}  // namespace

TRtfWriter::TRtfWriter(std::string FontName, int FontSizePt) : FFont(std::move(FontName)), FSize(FontSizePt) {}

int TRtfWriter::ColorIndex(uint32_t Color) {
  // The top byte is masked off, so colours that differ only there share one entry. The first
  // colour gets index 1.
  Color &= 0x00FFFFFF;
  for (size_t i = 0; i < FColors.size(); ++i)
    if (FColors[i] == Color) return static_cast<int>(i) + 1;
  FColors.push_back(Color);
  return static_cast<int>(FColors.size());
}

void TRtfWriter::AddRun(const std::string& Utf8, uint32_t Color, bool Bold) {
  const int idx = ColorIndex(Color);
  // FCurColor starts at -1, so the first run always writes \cf. FCurBold starts false, the RTF
  // default, so a plain first run writes no \b0.
  if (idx != FCurColor) {
    FBody += "\\cf" + std::to_string(idx) + " ";
    FCurColor = idx;
  }
  if (Bold != FCurBold) {
    FBody += Bold ? "\\b " : "\\b0 ";
    FCurBold = Bold;
  }
  size_t start = 0;
  // The loop runs up to i == size so that the last piece is written. CR LF counts as one break:
  // "a\r\nb" gives "a", \par, "b", and a final break ends the run with \par.
  for (size_t i = 0; i <= Utf8.size(); ++i) {
    if (i < Utf8.size() && Utf8[i] != '\r' && Utf8[i] != '\n') continue;
    AppendEscaped(FBody, Utf8, start, i);
    if (i == Utf8.size()) break;
    if (Utf8[i] == '\r' && i + 1 < Utf8.size() && Utf8[i + 1] == '\n') ++i;
    NewParagraph();
    start = i + 1;
  }
}

void TRtfWriter::NewParagraph() { FBody += "\\par\n"; }

std::string TRtfWriter::Document() const {
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fmodern\\fcharset0 ";
  out += Escape(FFont);
  out += ";}}\n{\\colortbl ;";
  // Colours are $00BBGGRR, so red comes from the low byte. The leading ";" before the entries is
  // the automatic colour, index 0.
  for (uint32_t c : FColors)
    out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
           std::to_string((c >> 16) & 0xFF) + ";";
  // \fs takes half-points: 10 pt gives \fs20.
  out += "}\n\\pard\\f0\\fs" + std::to_string(FSize * 2) + " ";
  out += FBody;
  out += "}\n";
  return out;
}

std::string TRtfWriter::Escape(const std::string& Utf8) {
  std::string out;
  AppendEscaped(out, Utf8, 0, Utf8.size());
  return out;
}

}  // namespace vantor
