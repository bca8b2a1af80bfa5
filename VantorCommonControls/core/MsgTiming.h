#pragma once
// How long the tutorial panel shows a message: longer messages stay longer.
#include <cstdint>
#include <string>

namespace vantor {

// Milliseconds a message stays: its words (runs of characters other than blank, TAB, CR and
// LF) times TimePerWord, plus 1500; the single-blank pause message stays 3500.
uint32_t MsgDisplayTime(const std::string& Msg, int TimePerWord);

}  // namespace vantor
