/*
 * Builds the failure text from the message, or from the expression when the message is empty, then
 * throws.
 */
#include "VantorAssert.h"

namespace vantor {

void AssertionFailed(const char* expr, const char* file, int line, const std::string& msg) {
  std::string text = "Assertion failed: ";
  text += msg.empty() ? std::string(expr) : msg;
  text += " (";
  text += file;
  text += ", line ";
  text += std::to_string(line);
  text += ")";
  throw EAssertionFailed(text);
}

}  // namespace vantor
