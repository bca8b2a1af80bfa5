#pragma once
// The text forms of the sequence text window: the memo's text cleaned of line breaks, wrapped
// at a fixed width, and the bases that a save keeps. No Qt here.
#include <string>

namespace traceview {

// Every CR and LF removed, every tab turned into a blank.
std::string CleanSeqText(const std::string& Text);
// Cleaned text with a line break ('\n') after every Width characters (UTF-8 characters, not
// bytes); none after the last line.
std::string WrapSeqText(const std::string& Text, int Width = 70);
// Characters (not bytes) of a UTF-8 text.
int SeqTextLength(const std::string& Text);
// The bases of a text: every blank, tab and line break removed.
std::string SeqTextBases(const std::string& Text);

}  // namespace traceview
