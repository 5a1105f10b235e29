#include "net/wire/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, AcceptsWellFormedAndRejectsTheRest) {
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain ascii", true},
      {"网络错误", true},
      {"\xF0\x9F\x8D\x9C", true},       // U+1F35C, four bytes
      {"\xC3\x28", false},              // broken continuation
      {"\xC0\xAF", false},              // overlong "/"
      {"\xE0\x80\xAF", false},          // overlong, three bytes
      {"\xED\xA0\x80", false},          // a UTF-16 surrogate
      {"\xF4\x90\x80\x80", false},      // past U+10FFFF
      {"\xE7\xBD\x91\xE7", false},      // cut short
      {"\xFF", false},
  };
  for (const auto& c : cases) EXPECT_EQ(wire::Utf8::IsValid(c.text), c.valid) << testing::PrintToString(c.text);
}

}  // namespace
