/*
 * Checks that HexText writes every byte as two lower-case digits, keeping leading zeros, and gives
 * empty text for no bytes.
 */
#include "base/HexText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(HexTextTest, TwoLowerCaseDigitsAByteInOrder) {
  const struct {
    std::vector<unsigned char> bytes;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{0x00}, "00"},
      {{0x0f, 0xf0, 0xff, 0xa5, 0x5a, 0x01}, "0ff0ffa55a01"},
  };
  for (const auto& c : cases) EXPECT_EQ(base::HexText(c.bytes), c.text);
}

}  // namespace
