/*
 * Computes MD5 digests through OpenSSL's EVP interface. TMd5 owns one digest context, fed by
 * Update and finished once by HexDigest. Md5Hex wraps it for a string, and Md5OfFile for a file
 * read in 1 MiB slices. Md5FromChecksumText takes the expected digest out of a checksum text.
 */
#include "Md5.h"

#include <openssl/evp.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace seqmirror {

TMd5::TMd5() : FCtx(EVP_MD_CTX_new()) {
  if (!FCtx || EVP_DigestInit_ex(FCtx, EVP_md5(), nullptr) != 1) {
    // A throwing constructor never reaches the destructor, so the context is freed here;
    // EVP_MD_CTX_free accepts a null one.
    EVP_MD_CTX_free(FCtx);
    throw std::runtime_error("MD5 is not available from the crypto library.");
  }
}

TMd5::~TMd5() { EVP_MD_CTX_free(FCtx); }

void TMd5::Update(const void* Data, size_t Count) {
  if (Count > 0 && EVP_DigestUpdate(FCtx, Data, Count) != 1) throw std::runtime_error("MD5 update failed.");
}

std::string TMd5::HexDigest() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_DigestFinal_ex(FCtx, digest, &len) != 1) throw std::runtime_error("MD5 digest failed.");
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
    // The high nibble comes first, so the byte 0xA5 gives "a5".
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

std::string Md5Hex(const std::string& Data) {
  TMd5 m;
  m.Update(Data.data(), Data.size());
  return m.HexDigest();
}

bool Md5OfFile(const std::string& FileName, std::string& Hex, const TPump& Pump) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(FileName.c_str(), "rb"), &std::fclose);
  if (!f) return false;
  TMd5 m;
  std::unique_ptr<char[]> buf(new char[1 << 20]);
  size_t n;
  while ((n = std::fread(buf.get(), 1, 1 << 20, f.get())) > 0) {
    m.Update(buf.get(), n);
    if (Pump) Pump();
  }
  // A read error ends the loop just as end of file does. ferror tells them apart, so a partly read
  // file yields no digest.
  if (std::ferror(f.get())) return false;
  Hex = m.HexDigest();
  return true;
}

std::string Md5FromChecksumText(const std::string& Text) {
  size_t i = 0;
  while (i < Text.size() && (Text[i] == ' ' || Text[i] == '\t' || Text[i] == '\r' || Text[i] == '\n')) ++i;
  std::string hex;
  // Reading up to 33 digits lets a longer hex run fail the length check instead of passing as its
  // first 32.
  while (i < Text.size() && hex.size() < 33 && std::isxdigit(static_cast<unsigned char>(Text[i])))
    hex += static_cast<char>(std::tolower(static_cast<unsigned char>(Text[i++])));
  if (hex.size() != 32) return {};
  // The digest must end at whitespace or at the end of text, so "abc…x" with a letter glued on is
  // rejected.
  if (i < Text.size() && !std::isspace(static_cast<unsigned char>(Text[i]))) return {};
  return hex;
}

}  // namespace seqmirror
