/*
 * Prepares sequence text for the text window: it strips line breaks, wraps at a fixed width
 * counted in UTF-8 characters, counts characters and extracts bare bases. UTF-8 continuation bytes
 * are recognised by their top two bits and are never counted as characters.
 */
#include "SequenceText.h"

namespace traceview {

namespace {
// Bytes of the form 10xxxxxx continue a multi-byte character.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::string CleanSeqText(const std::string& Text) {
  std::string out;
  out.reserve(Text.size());
  for (char c : Text) {
    if (c == '\r' || c == '\n') continue;
    out += c == '\t' ? ' ' : c;
  }
  return out;
}

std::string WrapSeqText(const std::string& Text, int Width) {
  const std::string clean = CleanSeqText(Text);
  // A width below 1 disables wrapping and returns the cleaned text.
  if (Width < 1) return clean;
  std::string out;
  out.reserve(clean.size() + clean.size() / static_cast<size_t>(Width));
  int inLine = 0;
  for (char c : clean) {
    // Characters are counted, not bytes: a break never splits a UTF-8 sequence.
    if (!IsContinuation(c)) {
      // The break is written before the character that would start the next line, so no newline
      // follows the last line. For example, "ACGTA" at width 2 gives "AC\nGT\nA".
      if (inLine == Width) {
        out += '\n';
        inLine = 0;
      }
      ++inLine;
    }
    out += c;
  }
  return out;
}

int SeqTextLength(const std::string& Text) {
  int n = 0;
  for (char c : Text)
    if (!IsContinuation(c)) ++n;
  return n;
}

std::string SeqTextBases(const std::string& Text) {
  std::string out;
  out.reserve(Text.size());
  for (char c : Text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') out += c;
  return out;
}

}  // namespace traceview
