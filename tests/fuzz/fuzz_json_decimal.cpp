// The JSON reader every record, table, template, setting and message goes through, with the
// money amounts it carries: parsing never crashes, and a decimal read exactly prints back to
// text that reads as the same value.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/Decimal.h"
#include "base/JsonParse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)base::JsonParse(text);
  (void)base::JsonIsObject(text);
  if (auto exact = base::Decimal::TryParseExact(text)) {
    auto again = base::Decimal::TryParse(exact->ToString());
    if (!again || !(*again == *exact)) std::abort();
  }
  (void)base::Decimal::TryParse(text);
  return 0;
}
