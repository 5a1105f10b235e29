// The answer envelope and the request messages read from outside text: reading never
// crashes, and what was read writes back to text that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/wire/BaseModel.h"
#include "net/wire/CommLoginRequest.h"
#include "net/wire/CommLoginResponse.h"
#include "net/wire/ServerRewardRequest.h"
#include "net/wire/UserDataSaveRequest.h"
#include "net/wire/WdConfig.h"
#include "net/wire/WithDrawRequest.h"

namespace {

template <class T>
void RoundTrip(std::string_view text) {
  T message;
  if (!wire::FromText(text, message).empty()) return;
  T again;
  if (!wire::FromText(wire::ToText(message), again).empty() || !(again == message)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  wire::BaseModel envelope;
  (void)wire::FromText(text, envelope);
  RoundTrip<wire::CommLoginRequest>(text);
  RoundTrip<wire::CommLoginResponse>(text);
  RoundTrip<wire::ServerRewardRequest>(text);
  RoundTrip<wire::UserDataSaveRequest>(text);
  RoundTrip<wire::WithDrawRequest>(text);
  RoundTrip<wire::WdConfig>(text);
  return 0;
}
