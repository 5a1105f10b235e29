/*
 * Hashes the URL with SHA-256 and keeps the first 16 of 32 bytes as hex.
 */
#include "net/client/PictureCacheName.h"

#include <openssl/sha.h>

#include "base/HexText.h"

std::string PictureCacheName(const std::string& url) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(url.data()), url.size(), digest);
  return base::HexText(digest).substr(0, 32);
}
