// The record check must answer exactly what parsing would: an object, or not.
#include <gtest/gtest.h>

#include <string>

#include "base/JsonDump.h"
#include "base/JsonParse.h"

namespace {

// False covers both text that does not parse and valid JSON of another kind, which is the same
// single answer JsonIsObject gives.
bool ParsesToObject(std::string_view text) {
  auto parsed = base::JsonParse(text);
  return parsed && parsed->is_object();
}

}  // namespace

TEST(JsonIsObjectTest, AgreesWithParsing) {
  std::string deep;
  // Nests five levels past the parser's limit, so the check has to refuse on depth as well as on
  // grammar.
  for (int i = 0; i < base::kJsonMaxDepth + 5; ++i) deep += "{\"a\":";
  deep += "1";
  for (int i = 0; i < base::kJsonMaxDepth + 5; ++i) deep += "}";
  // Beyond plain syntax errors, the list has a number too large for a double, a lone surrogate
  // escape, a raw control character and broken UTF-8. A check that only matched brackets would
  // accept these.
  const std::string cases[] = {
      R"({})", R"( { "a" : 1 } )", R"({"money":0.30,"n":[1,2.5e3,-0.0,{"x":null}],"s":"文字","t":true})",
      R"({"esc":"\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00"})", R"([1,2])", R"("text")", R"(3)", R"(null)", "",
      R"({"a":1,})", R"({"a" 1})", R"({'a':1})", R"({"a":01})", R"({"a":1.})", R"({"a":.5})", R"({"a":1e})",
      R"({"a":1e999})", R"({"a":tru})", R"({"a":"unterminated})", R"({"a":"\x"})", R"({"a":"\ud83d"})",
      "{\"a\":\"\x01\"}", "{\"a\":\"\xff\"}", "{\"a\":\"\xc3\x28\"}", "{\"a\":\"\xed\xa0\x80\"}",
      R"({"a":1} {"b":2})", R"({"a":1}  )", R"({"a":[}])", R"({"a":{"b":{"c":[1,{"d":[]}]}}})", deep,
  };
  for (const auto& text : cases) EXPECT_EQ(base::JsonIsObject(text), ParsesToObject(text)) << text;
}

TEST(JsonDumpTest, KeysWithControlAndNonAsciiCharactersRoundTrip) {
  nlohmann::ordered_json j;
  j["plain"] = 1;
  j["新\tkey\"q"] = "v";
  j[std::string("nul\x01")] = false;
  const std::string text = base::JsonDump(j);
  auto back = base::JsonParse(text);
  ASSERT_TRUE(back.has_value()) << text;
  EXPECT_EQ(*back, j);
  // With no carried decimals in the tree, JsonDump must give the same bytes as nlohmann's own
  // dump, escapes included.
  EXPECT_EQ(text, j.dump());
}
