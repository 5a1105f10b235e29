// The player's records as the server hands them back: reading any text never crashes, a
// text that reads writes back to text that reads to the same record, and a field that
// cannot be read is reported, never thrown.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/RecordJson.h"
#include "data/records/UserCache0.h"
#include "data/records/UserCache21.h"
#include "data/records/UserNetInfo.h"

namespace {

template <class Record>
void RoundTrip(std::string_view text) {
  Record record{};
  std::vector<std::string> errors;
  if (!records::FromText(text, record, &errors)) return;
  Record again{};
  std::vector<std::string> againErrors;
  const std::string written = records::ToText(record);
  if (!records::FromText(written, again, &againErrors) || !againErrors.empty()) std::abort();
  if (records::ToText(again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RoundTrip<UserNetInfo>(text);
  RoundTrip<UserCache0>(text);
  RoundTrip<UserCache21>(text);
  return 0;
}
