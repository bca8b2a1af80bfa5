/*
 * Computes the milliseconds in 64 bits and clamps them to 1..INT32_MAX, so a negative or huge
 * TimePerWord cannot wrap.
 */
#include "MsgTiming.h"

#include <algorithm>
#include <cstdint>

#include "VantorTPU.h"

namespace vantor {

uint32_t MsgDisplayTime(const std::string& Msg, int TimePerWord) {
  if (Msg == " ") return 3500;
  const int64_t ms = static_cast<int64_t>(WordCount(Msg)) * TimePerWord + 1500;
  return static_cast<uint32_t>(std::clamp<int64_t>(ms, 1, INT32_MAX));
}

}  // namespace vantor
