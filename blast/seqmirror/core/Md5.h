#pragma once
// MD5 digests, to check downloaded volumes against the checksum files the server publishes.
// The digest itself is OpenSSL's (libcrypto, EVP interface).
#include <cstddef>
#include <string>

#include "SeqmirrorRoutines.h"

struct evp_md_ctx_st;

namespace seqmirror {

class TMd5 {
public:
  TMd5();
  ~TMd5();
  TMd5(const TMd5&) = delete;
  TMd5& operator=(const TMd5&) = delete;
  void Update(const void* Data, size_t Count);
  // The digest as 32 lower-case hex digits; the object is spent afterwards.
  std::string HexDigest();

private:
  evp_md_ctx_st* FCtx;
};

std::string Md5Hex(const std::string& Data);
// The digest of a file, read in slices with Pump run between them. False when unreadable.
bool Md5OfFile(const std::string& FileName, std::string& Hex, const TPump& Pump = {});
// The digest named by a checksum file ("<32 hex digits>  <name>", as md5sum writes it), lower
// case; "" when the text holds none.
std::string Md5FromChecksumText(const std::string& Text);

}  // namespace seqmirror
