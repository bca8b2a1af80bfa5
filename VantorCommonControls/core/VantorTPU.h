#pragma once
// Text and number formatting, string routines and colour arithmetic shared by every program.
// Numbers shown to users always use "." as decimal separator, whatever the locale, and are cut,
// not rounded, to the wanted decimals. Text is UTF-8 (or raw 8-bit bytes where a file stores
// them); case is ignored for ASCII letters only, so multi-byte characters are never split.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace vantor {

// Fixed-text errors raised by the routines below, and the conversion and range errors of
// numbers that do not fit.
class EVantorError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};
class EConvertError : public EVantorError {
public:
  using EVantorError::EVantorError;
};
class ERangeError : public EVantorError {
public:
  using EVantorError::EVantorError;
};

}  // namespace vantor

// --- message texts ---

// The line-break placeholder: "CRLF " -> "CRLF", then " CRLF " -> "CRLF", then "CRLF" -> CR LF
// (three replace-all passes in this order, case-sensitive).
std::string ExpandCRLF(const std::string& Text);
// File name of the running executable without folder and extension; it captions the boxes.
std::string AppExeName();

// --- numbers, sizes and times as text ---

std::string Int2Str(int Value);
std::string Int2Str(int64_t Value);
// Shortest text of Value with 15 significant digits ("E" exponent form below 1E-4 and from
// 1E15 on), cut after Decimals digits behind the point; integers and exponent forms stay whole.
// A NaN is a programming error ("Float number is NAN!").
std::string Real2Str(int Decimals, double Value);
// "0 Bytes", "<n> bytes" below 1,024 (and for negatives), else KB, MB, GB or TB (1024-based).
std::string FormatBytes(int Decimals, int64_t Bytes);
// "[<d> days ]<h>h <m>m <s>s" (days only when not 0).
std::string SecondsToText(uint32_t Seconds);
// A date-time span (days): "<d> days " when above 0, "<h>h:" when not 0, "<m>m", and " :<s>s"
// only when there are no whole days.
std::string DurationToText(double Span);
// Milliseconds of a date-time (days since 1899-12-30) counted from 1 January of the year 1,
// which is day 1.
int64_t DateTimeToMs(double Value);
// Whole seconds from Earlier to Later; 0 when Earlier is not before Later.
int64_t SecondsElapsed(double Earlier, double Later);
std::string LeadingZeros(const std::string& Text, int Length);
// LeadingZeros to the number of digits of Number.
std::string LeadingZerosAuto(const std::string& Text, int64_t Number);
// The lowest Bits bits of Value, most significant first.
std::string IntToBin(uint64_t Value, int Bits);
std::string LongwordToHex(uint32_t Value);
// Hex text with or without a leading "$"; up to 8 digits, which give the 32-bit pattern.
// Empty text: EVantorError "HexToInt - Empty hex string!"; a first character that is no hex
// digit: programming error; a later bad digit or too many digits: EConvertError.
int32_t HexToInt(const std::string& Text);
// Four 2-digit groups of an 8-character hex text, the first most significant.
uint32_t HexToLongword(const std::string& Text);
// B1 x 2^24 + B2 x 2^16 + B3 x 2^8 + B4 of four hex texts; a group above 255 is an ERangeError.
uint32_t HexBytesToLongword(const std::string& B1, const std::string& B2, const std::string& B3,
                            const std::string& B4);
// Every character after an optional leading "$" is a hex digit; EVantorError
// "The hex string is empty!" for empty text.
bool IsHexString(const std::string& Text);
// Byte Position (1 = most significant .. 4) of Value. The checked form treats a bad position as
// a programming error, the other raises EVantorError "Invalid byte position".
uint8_t ExtractByteChecked(int Position, uint32_t Value);
uint8_t ExtractByte(int Position, uint32_t Value);
void SwapBytes(uint32_t& Value);
void SwapBytes(int32_t& Value);

// --- arithmetic ---

// Integer part of X plus 1 when its fraction is 0.51 or more (0.5 rounds down). The fraction
// keeps X's sign, so negatives only ever go towards zero. Fractions within 1e-9 of 0.51 count
// as 0.51: 2.51 is stored as 2.50999...
int Round51(double X);
// X truncated towards zero; ERangeError outside 32 bits.
int32_t TruncToInt(double X);
// Part x 100 / Total; Total 0 is a programming error ("Percent error. 0 divider.").
long double Percent(int64_t Part, int64_t Total);
// The same for reals; Total not above 0 is a programming error.
double PercentF(double Part, double Total);
double PercentOf(double Value, double Percent);
uint8_t ClampToByte(int64_t Value);
float Min3(float A, float B, float C);
int Max3(int A, int B, int C);

// --- strings (case-sensitive unless said otherwise) ---

std::string ReplaceChar(const std::string& Text, char From, char To);
void ReplaceCharInPlace(std::string& Text, char From, char To);
// All occurrences of Old replaced, case ignored.
std::string ReplaceString(const std::string& Text, const std::string& Old, const std::string& New);
std::string RemoveSpaces(const std::string& Text);
std::string RemoveEnters(const std::string& Text);
// Every LF and then every CR replaced by With (a CR LF pair gives With twice).
std::string ReplaceEnters(const std::string& Text, const std::string& With);
// Every CR LF pair removed and every TAB made a blank.
std::string RemoveEntersTabs(const std::string& Text);
// A line break at the very end removed (up to two CR/LF characters).
std::string RemoveLastEnter(const std::string& Text);
// Leading and trailing CR and LF removed; a text made only of them comes back unchanged.
std::string TrimEnters(const std::string& Text);
std::string RemoveNumbersA(const std::string& Data);
// Characters below 32 removed, except TAB, LF and CR.
std::string RemoveControlChars(const std::string& Text);
// From the first to the last Ch, both included; Text unchanged when Ch does not occur.
std::string CopyBetweenChar(const std::string& Text, char Ch);
// The trimmed parts before and after the first Separator (all of Text before, when absent).
void SplitAtFirst(const std::string& Text, const std::string& Separator, std::string& Before, std::string& After);
// The first N characters and the rest.
void SplitAtPosA(const std::string& Data, int N, std::string& Before, std::string& After);
// Insert put before (1-based) position N, then every N characters after the previous insertion,
// while that position is inside the text. N below 1 inserts nothing.
void InsertEvery(const std::string& Insert, std::string& Text, int N);
// CR LF after every N characters (also after a full last group); N below 1: Text unchanged.
std::string WrapString(const std::string& Text, int N);
// At the first occurrence of Sub, case ignored: the part after it, before it, from it, up to and
// including it. Empty text when Sub does not occur.
std::string CopyAfter(const std::string& Text, const std::string& Sub);
std::string CopyTo(const std::string& Text, const std::string& Sub);
std::string CopyFrom(const std::string& Text, const std::string& Sub);
std::string CopyToIncluding(const std::string& Text, const std::string& Sub);
// Characters From..To, 1-based, both included (clipped to the text).
std::string CopyRange(const std::string& Text, int From, int To);
std::string CopyRangeA(const std::string& Text, int From, int To);
std::string LastChar(const std::string& Text);
bool FirstCharIs(const std::string& Text, char Ch);
// Runs of characters other than blank, TAB, CR and LF.
int WordCount(const std::string& Text);
int CountChar(char Ch, const std::string& Text);
// Non-overlapping occurrences; 0 when either text is empty.
int CountAppearance(const std::string& Sub, const std::string& Text, bool CaseSensitive);
// True when Sub occurs more than N times, overlapping occurrences counted.
bool AppearsMoreThan(const std::string& Sub, const std::string& Text, int N);
// 1-based position of Sub, case ignored; 0 when absent.
int PosInsensitive(const std::string& Sub, const std::string& Text);
// &, <, > and the double quote as XML/HTML character references.
std::string EscapeXml(const std::string& Text);
uint64_t ByteSum(const std::string& Data);

// --- colours: $00BBGGRR values, or system colours ($FF000000 + a system colour index) ---

// Turns a system colour into its RGB value; installed by the window layer. Without one, a
// system colour resolves to mid grey (there is nothing to draw on).
using TSystemColorResolver = std::function<uint32_t(uint32_t SystemColor)>;
void SetSystemColorResolver(TSystemColorResolver Resolver);
bool IsSystemColor(uint32_t Color);
// The RGB value of a colour: system colours resolved, the high byte cleared.
uint32_t ColorToRGB(uint32_t Color);
// Each channel x Percent / 100, rounded to nearest with halves to even; Percent 0..100
// (above that a channel can overflow: ERangeError).
uint32_t ScaleColor(uint32_t Color, int Percent);
void ColorToRGBParts(uint32_t Color, uint8_t& R, uint8_t& G, uint8_t& B);
// Per channel (A x Weight + B x (255 - Weight)) shr 8, Weight 0..255; A and B are plain RGB.
uint32_t BlendColors(uint32_t A, uint32_t B, uint8_t Weight);
