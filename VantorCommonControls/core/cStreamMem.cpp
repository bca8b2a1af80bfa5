/*
 * Implements the memory stream as a std::string buffer with a 64-bit cursor. Every typed read or
 * write goes through ReadBuffer or WriteBuffer, which move the cursor; reads check with Need that
 * enough bytes remain and throw EReadError otherwise, while writes grow the buffer. Integers are
 * assembled byte by byte by the endian helpers, and strings are either counted (a 32-bit
 * little-endian length, then the bytes) or bare.
 */
#include "cStreamMem.h"

#include <cstring>
#include <utility>

#include "AtomicFile.h"
#include "VantorAssert.h"
#include "VantorStringList.h"
#include "Win1252.h"

namespace {

// Bytes are put together explicitly so the layout does not depend on the host's byte order.
template <typename T>
T FromLittle(const unsigned char* p) {
  // Byte i lands at bit 8*i, so bytes 34 12 give 0x1234; for a signed T the cast keeps the low
  // bits, so FF FF FF FF reads as -1.
  uint64_t v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  return static_cast<T>(v);
}

template <typename T>
T FromBig(const unsigned char* p) {
  uint64_t v = 0;
  // Each byte shifts the earlier ones up, so the first is the most significant: 12 34 gives
  // 0x1234.
  for (size_t i = 0; i < sizeof(T); ++i) v = (v << 8) | p[i];
  return static_cast<T>(v);
}

template <typename T>
void ToLittle(T value, unsigned char* p) {
  // A negative value widens with its sign, but only the low sizeof(T) bytes are stored, so int32
  // -1 is written FF FF FF FF.
  const uint64_t v = static_cast<uint64_t>(value);
  for (size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

void TVantorMemStream::SetPosition(int64_t Value) { FPosition = Value < 0 ? 0 : Value; }

void TVantorMemStream::SetSize(int64_t Value) {
  FData.resize(static_cast<size_t>(Value < 0 ? 0 : Value));
  // Shrinking below the position pulls the position back to the new end; growing adds zero bytes.
  if (FPosition > Size()) FPosition = Size();
}

void TVantorMemStream::Clear() {
  FData.clear();
  FData.shrink_to_fit();
  FPosition = 0;
}

bool TVantorMemStream::LoadFromFile(const std::string& FileName, std::string* Error) {
  FPosition = 0;
  return vantor::ReadFileBytes(FileName, FData, Error);
}

bool TVantorMemStream::SaveToFile(const std::string& FileName, std::string* Error) const {
  return vantor::WriteFileAtomic(FileName, FData, Error);
}

void TVantorMemStream::Need(int64_t Count) const {
  // A negative count is refused like an overlong one; past the end Remaining is 0, so every
  // positive count fails there.
  if (Count < 0 || Count > Remaining()) throw vantor::EReadError();
}

void TVantorMemStream::ReadBuffer(void* Buffer, int64_t Count) {
  if (Count == 0) return;
  Need(Count);
  std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(Count));
  FPosition += Count;
}

void TVantorMemStream::WriteBuffer(const void* Buffer, int64_t Count) {
  if (Count <= 0) return;
  // Example: size 4, position 10, 2 bytes: end is 12, bytes 4 to 9 become zero and the data goes
  // to 10 and 11.
  const size_t end = static_cast<size_t>(FPosition + Count);
  if (end > FData.size()) FData.resize(end);  // a gap after a seek past the end is zero-filled
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition += Count;
}

// Each expansion defines a Write and Read pair that moves sizeof(Type) bytes in little-endian
// order through the buffer routines, so a short read throws EReadError.
#define VMS_LITTLE(Name, Type)                             \
  void TVantorMemStream::Write##Name(Type v) {             \
    unsigned char b[sizeof(Type)];                         \
    ToLittle<Type>(v, b);                                  \
    WriteBuffer(b, sizeof b);                              \
  }                                                        \
  Type TVantorMemStream::Read##Name() {                    \
    unsigned char b[sizeof(Type)];                         \
    ReadBuffer(b, sizeof b);                               \
    return FromLittle<Type>(b);                            \
  }

VMS_LITTLE(Byte, uint8_t)
VMS_LITTLE(Word, uint16_t)
VMS_LITTLE(Integer, int32_t)
VMS_LITTLE(Cardinal, uint32_t)
VMS_LITTLE(Int64, int64_t)
VMS_LITTLE(UInt64, uint64_t)
#undef VMS_LITTLE

void TVantorMemStream::WriteBoolean(bool b) { WriteByte(b ? 0xFF : 0x00); }
bool TVantorMemStream::ReadBoolean() { return ReadByte() != 0; }

void TVantorMemStream::WriteDate(double d) {
  uint64_t bits;
  // The double's bits travel as an 8-byte little-endian integer, so the value comes back bit for
  // bit.
  std::memcpy(&bits, &d, sizeof bits);
  WriteUInt64(bits);
}

double TVantorMemStream::ReadDate() {
  const uint64_t bits = ReadUInt64();
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

void TVantorMemStream::WriteStringA(const std::string& s) {
  // The count is stored as a signed 32-bit integer, so no longer string fits.
  VASSERT_MSG(s.size() <= 0x7FFFFFFFu, "TVantorMemStream.WriteStringA - string too long");
  WriteInteger(static_cast<int32_t>(s.size()));
  WriteBuffer(s.data(), static_cast<int64_t>(s.size()));
}

// The 4-byte count is consumed before it is checked, so a bad count leaves the position just after
// it.
std::string TVantorMemStream::ReadStringA() { return ReadStringA(ReadInteger()); }

std::string TVantorMemStream::ReadStringA(int64_t Lungime) {
  // A negative count is damaged data like any other bad count, not a programming error.
  if (Lungime < 0 || Lungime > Remaining())
    throw vantor::Exception("TVantorMemStream-Invalid string size: " + std::to_string(Lungime));
  std::string s(FData, static_cast<size_t>(FPosition), static_cast<size_t>(Lungime));
  FPosition += Lungime;
  return s;
}

void TVantorMemStream::WriteStringU(const std::string& Utf8) { WriteStringA(Utf8); }

std::string TVantorMemStream::ReadStringU() {
  const int32_t n = ReadInteger();
  // This count is checked with VASSERT, not ReadStringA's exception; a count running past the end
  // fails in ReadCharacters with EReadError.
  VASSERT(n >= 0 && n < MaxStringUBytes);
  return ReadCharacters(n);
}

void TVantorMemStream::WriteStringList(const TTSL& List) { WriteStringU(List.Text()); }

void TVantorMemStream::ReadStringList(TTSL& List) { List.SetText(ReadStringU()); }

void TVantorMemStream::WriteCheckPoint() { WriteStringA(CheckPointText); }

// A checkpoint is a counted string, so a damaged count throws instead of returning false; another
// text of valid length is consumed and gives false.
bool TVantorMemStream::ReadCheckPoint() { return ReadStringA() == CheckPointText; }

void TVantorMemStream::WriteMagicNo(const std::string& Magic) {
  VASSERT_MSG(!Magic.empty(), "Magic number is empty!");
  WriteBuffer(Magic.data(), static_cast<int64_t>(Magic.size()));
}

bool TVantorMemStream::ReadMagicNo(const std::string& Magic) {
  // An empty magic reads nothing and matches; fewer remaining bytes than the magic's length throw
  // EReadError.
  return ReadCharactersA(static_cast<int64_t>(Magic.size())) == Magic;
}

void TVantorMemStream::WriteCharacters(const std::string& Ansi) {
  VASSERT_MSG(!Ansi.empty(), "TVantorMemStream.WriteCharacters - The string is empty");
  WriteBuffer(Ansi.data(), static_cast<int64_t>(Ansi.size()));
}

void TVantorMemStream::WriteCharactersU(const std::string& Utf8) {
  WriteBuffer(Utf8.data(), static_cast<int64_t>(Utf8.size()));
}

std::string TVantorMemStream::ReadCharacters(int64_t Lungime) { return ReadCharactersA(Lungime); }

std::string TVantorMemStream::ReadCharactersA(int64_t Lungime) {
  // Zero or negative counts give an empty string without reading, unlike ReadStringA, which throws
  // for a negative count.
  if (Lungime <= 0) return {};
  Need(Lungime);
  std::string s(FData, static_cast<size_t>(FPosition), static_cast<size_t>(Lungime));
  FPosition += Lungime;
  return s;
}

void TVantorMemStream::WriteEnter() { WriteByte(0x0A); }
bool TVantorMemStream::ReadEnter() { return ReadByte() == 0x0A; }

void TVantorMemStream::WritePadding(int Bytes) {
  if (Bytes <= 0) return;
  const std::string zeros(static_cast<size_t>(Bytes), '\0');
  WriteBuffer(zeros.data(), Bytes);
}

void TVantorMemStream::ReadPadding(int Bytes) {
  if (Bytes <= 0) return;
  Need(Bytes);
  FPosition += Bytes;
}

uint32_t TVantorMemStream::RevReadLongword() {
  unsigned char b[4];
  ReadBuffer(b, 4);
  return FromBig<uint32_t>(b);
}

int32_t TVantorMemStream::RevReadLongInt() { return static_cast<int32_t>(RevReadLongword()); }

uint16_t TVantorMemStream::RevReadWord() {
  unsigned char b[2];
  ReadBuffer(b, 2);
  return FromBig<uint16_t>(b);
}

std::string TVantorMemStream::AsString() {
  FPosition = 0;
  // From position 0 all Size bytes remain, so this read does not throw.
  return ReadStringA(Size());
}

std::string TVantorMemStream::AsStringU() { return vantor::Win1252ToUtf8(AsString()); }

void TVantorMemStream::PushData(const std::string& Data) {
  FData = Data;
  // With the position at the end, further writes append; reading the new data needs SetPosition
  // first.
  FPosition = Size();
}

void TVantorMemStream::PushData(std::string&& Data) {
  FData = std::move(Data);
  FPosition = Size();
}
