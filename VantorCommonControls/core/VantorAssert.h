#pragma once
// Programming-error checks. A failed check throws (never aborts) with the source file and
// line, so readers can turn damaged input that slipped past their checks into an error result.
#include <stdexcept>
#include <string>

namespace vantor {

class EAssertionFailed : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

[[noreturn]] void AssertionFailed(const char* expr, const char* file, int line, const std::string& msg = {});

}  // namespace vantor

#define VASSERT(cond)                                                     \
  do {                                                                    \
    if (!(cond)) ::vantor::AssertionFailed(#cond, __FILE__, __LINE__);    \
  } while (0)

#define VASSERT_MSG(cond, msg)                                                 \
  do {                                                                         \
    if (!(cond)) ::vantor::AssertionFailed(#cond, __FILE__, __LINE__, (msg));  \
  } while (0)
