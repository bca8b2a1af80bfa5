#pragma once
// MD5 digests, to check downloaded volumes against the checksum files the server publishes.
#include <cstdint>
#include <string>

#include "SeqmirrorRoutines.h"

namespace seqmirror {

class TMd5 {
public:
  TMd5();
  void Update(const void* Data, size_t Count);
  // The digest as 32 lower-case hex digits; the object is spent afterwards.
  std::string HexDigest();

private:
  void Block(const uint8_t* p);
  uint32_t FState[4];
  uint64_t FLength = 0;
  uint8_t FBuffer[64];
  size_t FFill = 0;
};

std::string Md5Hex(const std::string& Data);
// The digest of a file, read in slices with Pump run between them. False when unreadable.
bool Md5OfFile(const std::string& FileName, std::string& Hex, const TPump& Pump = {});
// The digest named by a checksum file ("<32 hex digits>  <name>", as md5sum writes it), lower
// case; "" when the text holds none.
std::string Md5FromChecksumText(const std::string& Text);

}  // namespace seqmirror
