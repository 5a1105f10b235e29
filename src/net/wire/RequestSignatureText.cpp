// The signed text of a request and the hex form of its signature, shared by every build.

#include "net/wire/RequestSignature.h"

#include "base/HexText.h"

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
  return base::HexText({bytes, size});
}

}  // namespace wire
