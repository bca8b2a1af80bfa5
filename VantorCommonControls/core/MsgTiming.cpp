#include "MsgTiming.h"

#include <algorithm>
#include <cstdint>

namespace vantor {

namespace {
int CountWords(const std::string& Text) {
  int words = 0;
  bool inWord = false;
  for (char c : Text) {
    const bool gap = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (!gap && !inWord) ++words;
    inWord = !gap;
  }
  return words;
}
}  // namespace

uint32_t MsgDisplayTime(const std::string& Msg, int TimePerWord) {
  if (Msg == " ") return 3500;
  const int64_t ms = static_cast<int64_t>(CountWords(Msg)) * TimePerWord + 1500;
  return static_cast<uint32_t>(std::clamp<int64_t>(ms, 1, INT32_MAX));
}

}  // namespace vantor
