// Base64 and the AES-128-CBC decipher of request bodies: any text either deciphers or is
// refused with a reason, what deciphers enciphers back to the same plain text, and bytes
// decoded from Base64 encode to text that decodes to them again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/wire/AesCbcUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Any 16-byte key and IV serve: what is fuzzed is the handling of the cipher text.
  static const wire::AesCbcUtil cipher(std::string(16, 'k'), std::string(16, 'v'));
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto bytes = wire::AesCbcUtil::Base64Decode(text)) {
    auto again = wire::AesCbcUtil::Base64Decode(wire::AesCbcUtil::Base64Encode(*bytes));
    if (!again || *again != *bytes) std::abort();
  }
  wire::CipherError why = wire::CipherError::None;
  auto plain = cipher.Decipher(text, &why);
  if (plain) {
    auto again = cipher.Decipher(cipher.Encrypt(*plain));
    if (!again || *again != *plain) std::abort();
  } else if (why == wire::CipherError::None) {
    std::abort();  // a refusal always names its reason
  }
  return 0;
}
