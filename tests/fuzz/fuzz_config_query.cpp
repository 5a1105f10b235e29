// The configuration request's query: unescaping outside text never crashes, and an escaped
// text unescapes to itself.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/wire/ConfigQuery.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)wire::ConfigQuery::Unescape(text);
  auto back = wire::ConfigQuery::Unescape(wire::ConfigQuery::Escape(text));
  if (!back || *back != text) std::abort();
  return 0;
}
