#pragma once
// Small helpers of the price calculator: time stamps for file names, Internet shortcut files,
// the e-mail check and percent-encoding for links. No Qt here.
#include <ctime>
#include <string>

namespace costwise {

// "YY-MM-DD hh.mm.ss" of a local time, and of now.
std::string DateTimeStamp(const std::tm& When);
std::string DateTimeStamp();

// A profile-format file with section "InternetShortcut" and key "URL" (written through a
// temporary file). False when it could not be written.
bool WriteInternetShortcut(const std::string& FileName, const std::string& Address);

// The e-mail check: Code says which rule failed (see the .cpp), Position the 1-based character
// of a character outside the allowed set (0 otherwise). Code and Position are 0 when it passes.
bool IsValidEmail(const std::string& Text, int& Code, int& Position);
bool IsValidEmailSimple(const std::string& Text);

// Keeps every character whose code is above 32 and at most 8364 except the blank and
// @ # % * < > [ \ ]; every other UTF-16 code unit becomes "%" + its code in upper-case hex,
// at least two digits.
std::string PercentEncodeURL(const std::string& Text);

// A value for a link's query: the characters PercentEncodeURL keeps that are ASCII and do not
// end or split a query value; everything else (also & = + and each byte of a non-ASCII
// character in UTF-8) as %XX.
std::string EncodeQueryValue(const std::string& Text);

}  // namespace costwise
