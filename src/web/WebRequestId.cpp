// Idempotency keys in the browser: 16 bytes from the platform's entropy (getentropy is the
// page's crypto.getRandomValues, Node's crypto.randomBytes).

#include <unistd.h>

#include <stdexcept>

#include "base/HexText.h"
#include "net/client/RequestId.h"

std::string RequestId::New() {
  unsigned char bytes[16];
  // A missing random source is no place to invent one: the operation cannot be keyed.
  if (getentropy(bytes, sizeof bytes) != 0) throw std::runtime_error("no entropy source for request ids");
  return base::HexText(bytes);
}
