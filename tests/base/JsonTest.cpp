#include "base/Json.h"

#include <cstdlib>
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

namespace {
// The value's kind at every level, so two trees that print alike but hold an integer where the
// other holds an unsigned number still differ. Carried number text and nlohmann's doubles both
// show as the double they stand for.
std::string Shape(const Json& value) {
  switch (value.type()) {
    case Json::value_t::object: {
      std::string shape = "{";
      for (const auto& [key, item] : value.items()) shape += Json(key).dump() + ":" + Shape(item) + ",";
      return shape + "}";
    }
    case Json::value_t::array: {
      std::string shape = "[";
      for (const auto& item : value) shape += Shape(item) + ",";
      return shape + "]";
    }
    case Json::value_t::number_integer: return "i" + value.dump();
    case Json::value_t::number_unsigned: return "u" + value.dump();
    case Json::value_t::number_float: return "f" + Json(value.get<double>()).dump();
    case Json::value_t::binary: {
      auto text = base::JsonNumberText(value);
      if (!text) return "binary";
      return "f" + Json(std::strtod(std::string(*text).c_str(), nullptr)).dump();
    }
    default: return value.dump();
  }
}
}  // namespace

// The tree JsonParse gives is the one nlohmann's own parser builds, value kinds included.
TEST(JsonTest, TreesMatchNlohmannsParser) {
  for (const char* text : {
           R"({"user_id":1234,"app_id":10021,"data":[{"data_k":"user_info","data_v":"{\"Gold\":1,\"Pad\":\"ppp\"}"}]})",
           R"({"a":1,"b":2,"a":3})",  // a repeated key: the later value in the first one's place
           R"(["\"\\\/\b\f\n\r\t","\u0000\u001f\u00e9\u4e2d\ud83d\ude00","文字 \u6587","\u007f"])",
           R"([0,-0,7,-7,9223372036854775807,9223372036854775808,18446744073709551615])",
           R"([-9223372036854775808,-9223372036854775809,18446744073709551616,123456789012345678901234567890])",
           R"([0.30,-1.5e3,1E+2,2.5e-3,1e-400,-0.0,1e300])",
           " \t\r\n{ \"k\" : [ true , false , null , { } , [ ] ] } \n",
           R"("plain")",
           "42",
       }) {
    const Json reference = Json::parse(text, nullptr, false);
    ASSERT_FALSE(reference.is_discarded()) << text;
    auto parsed = JsonParse(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    EXPECT_EQ(Shape(*parsed), Shape(reference)) << text;
  }
}

// A record saved as a string is a long text full of escapes: it reads as nlohmann reads it,
// backslashes before a quote included, and one left open is refused however it ends.
TEST(JsonTest, LongEscapedStringsMatchNlohmannsParser) {
  Json record = Json::object();
  for (int i = 0; i < 120; ++i) {
    record["field" + std::to_string(i)] = std::string(static_cast<size_t>(i % 5), '\\') + "\"q\" " + std::to_string(i);
  }
  const std::string recordText = record.dump();
  ASSERT_GT(recordText.size(), 2000u);
  for (const std::string& text : {
           Json{{"data_v", recordText}, {"tail", "x\\"}}.dump(),
           Json::array({"plain start, then \"", std::string(9, '\\'), "\\\"\\\\\"", recordText}).dump(),
       }) {
    const Json reference = Json::parse(text);
    auto parsed = JsonParse(text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(Shape(*parsed), Shape(reference));
  }
  const std::string open = Json(recordText).dump();
  for (const std::string& text : {open.substr(0, open.size() - 1), open.substr(0, open.size() - 2) + "\\\""}) {
    EXPECT_FALSE(JsonParse(text).has_value());
  }
}
