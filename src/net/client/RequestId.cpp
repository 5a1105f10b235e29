/*
 * Draws 16 bytes from OpenSSL, or from std::random_device when that fails, and writes them as hex.
 */
#include "net/client/RequestId.h"

#include <openssl/rand.h>

#include <random>

#include "base/HexText.h"

std::string RequestId::New() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) {
    std::random_device device;
    for (auto& b : bytes) b = static_cast<unsigned char>(device());
  }
  return base::HexText(bytes);
}
