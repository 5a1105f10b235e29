// Idempotency keys in the browser: 16 bytes from the platform's entropy (getentropy is the
// page's crypto.getRandomValues, Node's crypto.randomBytes).

#include <unistd.h>

#include <stdexcept>

#include "net/client/RequestId.h"

std::string RequestId::New() {
  unsigned char bytes[16];
  // A missing random source is no place to invent one: the operation cannot be keyed.
  if (getentropy(bytes, sizeof bytes) != 0) throw std::runtime_error("no entropy source for request ids");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(32);
  for (unsigned char b : bytes) {
    id += kHex[b >> 4];
    id += kHex[b & 15];
  }
  return id;
}
