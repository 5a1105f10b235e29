#include "base/Json.h"

#include <string>

#include <gtest/gtest.h>

using base::Decimal;
using base::JsonDump;
using base::JsonGet;
using base::JsonParse;
using Json = nlohmann::ordered_json;

namespace {
Json Parsed(std::string_view text) {
  auto parsed = JsonParse(text);
  EXPECT_TRUE(parsed.has_value()) << text;
  return parsed.value_or(Json());
}
std::string Nested(int depth, std::string_view inner = "") {
  return std::string(static_cast<size_t>(depth), '[') + std::string(inner) + std::string(static_cast<size_t>(depth), ']');
}
}  // namespace

TEST(JsonTest, CompactTextRoundTripsByteForByte) {
  for (const char* text : {
           R"({"money":0.30,"n":3,"s":"文字","x":null,"a":[1.50,2]})",
           R"([1e300,-1E+2,2.5e-3,-0.0,0.000,1e-400])",
           R"({"big":123456789012345678901234567890,"neg":-9223372036854775808,"u":18446744073709551615})",
           R"({"nested":{"deep":[[],{}],"t":true,"f":false},"":""})",
           R"("plain")",
           "7",
       }) {
    EXPECT_EQ(JsonDump(Parsed(text)), text);
  }
}

TEST(JsonTest, WriterNormalisesWhitespaceAndEscapes) {
  EXPECT_EQ(JsonDump(Parsed(" { \"a\" : [ 1 , 0.10 ] ,\n\"b\":\"x\\/y\\u00e9\\n\" } ")), "{\"a\":[1,0.10],\"b\":\"x/y\xc3\xa9\\n\"}");
  Json built = {{"id", 7}, {"name", "a\"b"}, {"rate", 0.5}};
  EXPECT_EQ(JsonDump(built), built.dump());
}

TEST(JsonTest, DecimalsKeepTheirDigitsBothWays) {
  const Json doc = Parsed(R"({"money":0.30,"n":3})");
  Decimal money;
  ASSERT_TRUE(JsonGet(doc, "money", money));
  EXPECT_EQ(money.ToString(), "0.30");
  Json out = Json::object();
  out["money"] = base::JsonDecimal(money + Decimal(1));
  out["neg"] = base::JsonDecimal(Decimal::Parse("-0.05"));
  EXPECT_EQ(JsonDump(out), R"({"money":1.30,"neg":-0.05})");
  EXPECT_EQ(JsonDump(Parsed(JsonDump(out))), JsonDump(out));
  EXPECT_TRUE(base::JsonIsNumber(out["money"]));
  EXPECT_FALSE(out["money"].is_number());  // plain nlohmann accessors do not see carried text
}

TEST(JsonTest, MalformedInputIsRejectedWithAPosition) {
  for (const char* text : {"", " ", "{", "[1,]", "{\"a\":1,}", "01", "1.", ".5", "NaN", "[1 2]", "{\"a\"}",
                           "\"unterminated", "tru", "1 2", "// c\n1", "\"\t\"", "{'a':1}", "1e400", "[-]"}) {
    base::JsonError error;
    EXPECT_EQ(JsonParse(text, error), std::nullopt) << text;
    EXPECT_FALSE(error.message.empty()) << text;
    EXPECT_LE(error.position, std::string_view(text).size() + 1) << text;
  }
  base::JsonError error;
  ASSERT_EQ(JsonParse("[1,2,x]", error), std::nullopt);
  EXPECT_EQ(error.position, 6u);  // the offending byte, counted from 1
}

TEST(JsonTest, InvalidUtf8IsRejected) {
  const char* const texts[] = {
      "\"\xff\"",           // never valid
      "\"ab\xc3\"",         // truncated sequence
      "\"\xc0\xaf\"",       // overlong encoding of '/'
      "\"\xed\xa0\x80\"",   // encoded surrogate
      "\"\xf4\x90\x80\x80\"",  // beyond U+10FFFF
      "\"\\ud800\"",        // lone surrogate escape
      "\xef\xbb\xbf\xff",   // junk after a byte-order mark
  };
  for (const char* text : texts) {
    base::JsonError error;
    EXPECT_EQ(JsonParse(text, error), std::nullopt) << text;
    EXPECT_GT(error.position, 0u) << text;
  }
  EXPECT_EQ(Parsed("\"\xe6\x96\x87\xf0\x9f\x98\x80\"").get<std::string>(), "\xe6\x96\x87\xf0\x9f\x98\x80");
}

TEST(JsonTest, NestingDepthIsBounded) {
  EXPECT_TRUE(JsonParse(Nested(base::kJsonMaxDepth, "1")).has_value());
  base::JsonError error;
  EXPECT_EQ(JsonParse(Nested(base::kJsonMaxDepth + 1), error), std::nullopt);
  EXPECT_EQ(error.position, static_cast<size_t>(base::kJsonMaxDepth) + 1);  // the first bracket too many
  EXPECT_NE(error.message.find("nesting"), std::string::npos);
  // Brackets inside strings are text, not nesting.
  const std::string brackets = "[\"" + std::string(200, '[') + "\"]";
  EXPECT_EQ(JsonDump(Parsed(brackets)), brackets);
  EXPECT_EQ(JsonParse(Nested(100'000)), std::nullopt);
}

TEST(JsonTest, TextThatLooksLikeACarrierStaysWhatItIs) {
  const Json doc = Parsed(R"({"s":"0.30","b":{"bytes":[48,46,51],"subtype":68}})");
  EXPECT_TRUE(doc["s"].is_string());
  EXPECT_TRUE(doc["b"].is_object());
  EXPECT_EQ(base::JsonNumberText(doc["s"]), std::nullopt);
  EXPECT_EQ(base::JsonNumberText(doc["b"]), std::nullopt);
  Decimal untouched = Decimal::Parse("9.9");
  EXPECT_FALSE(JsonGet(doc, "s", untouched));
  EXPECT_FALSE(JsonGet(doc, "b", untouched));
  EXPECT_EQ(untouched.ToString(), "9.9");
  EXPECT_EQ(JsonDump(doc), R"({"s":"0.30","b":{"bytes":[48,46,51],"subtype":68}})");
}
