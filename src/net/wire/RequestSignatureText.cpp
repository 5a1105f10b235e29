// The signed text of a request and the hex form of its signature, shared by every build.

#include "net/wire/RequestSignature.h"

namespace wire {

std::string RequestSignature::Canonical(std::string_view method, std::string_view path, std::int64_t timestamp,
                                        std::string_view requestId, std::string_view body) {
  std::string text;
  text.reserve(method.size() + path.size() + requestId.size() + body.size() + 32);
  text.append(method).append("\n").append(path).append("\n").append(std::to_string(timestamp)).append("\n");
  text.append(requestId).append("\n").append(body);
  return text;
}

std::string RequestSignature::Hex(const unsigned char* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(size * 2, '0');
  for (std::size_t i = 0; i < size; ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 0x0f];
  }
  return out;
}

}  // namespace wire
