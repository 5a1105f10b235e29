/*
 * Pins the rules for reading typed values out of parsed JSON. JsonGet looks up a key and JsonRead
 * converts the value it finds; false means the value has the wrong kind or does not fit, and the
 * target then keeps what it held. A missing key is not an error, so defaults survive. Most tests
 * go through Read, which works on the one document shared by Doc.
 */
#include "base/JsonRead.h"

#include <cmath>

#include <gtest/gtest.h>

#include "base/JsonParse.h"

using base::Decimal;
using base::JsonGet;
using base::JsonKeyMatch;
using Json = nlohmann::ordered_json;

namespace {
// Parsed on the first call and then shared, so tests get a const reference and pointers into it
// stay valid. The result is dereferenced unchecked, so the text must be valid JSON. The order of
// "CASE" before "case" matters to the key tests.
const Json& Doc() {
  static const Json doc = *base::JsonParse(R"({
    "i": 42, "neg": -7, "big": 3000000000, "huge": 18446744073709551615,
    "whole": 3.0, "exp": 1e2, "frac": 3.5, "tiny": -1e-400, "money": 0.30, "t": true, "s": "文字", "n": null,
    "decs": [1.50, 2, -0.01], "grid": [[1, 2], [3]], "mixed": [1, "2"],
    "Name": "upper", "CASE": 1, "case": 2
  })");
  return doc;
}

// Reads a key into a variable that starts at `initial`; returns the call's result and the value.
template <typename T>
std::pair<bool, T> Read(std::string_view key, T initial, JsonKeyMatch match = JsonKeyMatch::kExact) {
  // Giving each call its own start value lets a test tell a target left alone from one that was
  // written.
  T value = initial;
  const bool ok = JsonGet(Doc(), key, value, match);
  return {ok, value};
}
}  // namespace

TEST(JsonReadTest, Integers) {
  EXPECT_EQ(Read<int32_t>("i", 0), std::pair(true, 42));
  EXPECT_EQ(Read<int32_t>("neg", 0), std::pair(true, -7));
  EXPECT_EQ(Read<int32_t>("big", 5), std::pair(false, 5));  // past int32
  EXPECT_EQ(Read<int64_t>("big", 0), std::pair(true, int64_t{3'000'000'000}));
  EXPECT_EQ(Read<int64_t>("huge", 5), std::pair(false, int64_t{5}));  // past int64
  // What counts is the value and not the spelling: 3.0 and 1e2 are whole numbers and can be read
  // as integers, while 3.5 is refused, not truncated.
  EXPECT_EQ(Read<int32_t>("whole", 0), std::pair(true, 3));
  EXPECT_EQ(Read<int32_t>("exp", 0), std::pair(true, 100));
  EXPECT_EQ(Read<int32_t>("frac", 5), std::pair(false, 5));
  EXPECT_EQ(Read<int32_t>("s", 5), std::pair(false, 5));
  EXPECT_EQ(Read<int32_t>("t", 5), std::pair(false, 5));
  // Doubles set by code count when they hold a whole number.
  int64_t fromCode = 0;
  EXPECT_TRUE(base::JsonRead(Json(3.0), fromCode));
  EXPECT_EQ(fromCode, 3);
  EXPECT_FALSE(base::JsonRead(Json(0.5), fromCode));
  // 9.3e18 is whole but above the int64_t maximum of about 9.22e18, so the range must be checked
  // before any cast.
  EXPECT_FALSE(base::JsonRead(Json(9.3e18), fromCode));
  EXPECT_EQ(fromCode, 3);
}

TEST(JsonReadTest, MissingAndNullKeepTheDefault) {
  EXPECT_EQ(Read<int32_t>("absent", 9), std::pair(true, 9));
  EXPECT_EQ(Read<int32_t>("n", 9), std::pair(true, 9));
  EXPECT_EQ(Read<std::string>("n", "keep"), std::pair(true, std::string("keep")));
  // Only an optional tells the two cases apart: null empties it, while a missing key leaves its
  // value. Other types keep their default either way.
  EXPECT_EQ(Read<std::optional<std::string>>("n", "x"), std::pair(true, std::optional<std::string>()));
  EXPECT_EQ(Read<std::optional<std::string>>("absent", "x"), std::pair(true, std::optional<std::string>("x")));
  EXPECT_EQ(Read<std::optional<std::string>>("s", std::nullopt), std::pair(true, std::optional<std::string>("文字")));
  int32_t value = 1;
  // Something that is not an object fails, rather than counting as an object without the key.
  EXPECT_FALSE(JsonGet(Json::array({1}), "i", value));  // not an object
}

TEST(JsonReadTest, OtherScalars) {
  EXPECT_EQ(Read<bool>("t", false), std::pair(true, true));
  // Kinds are not converted into each other: 42 is neither true nor the text "42".
  EXPECT_EQ(Read<bool>("i", false), std::pair(false, false));
  EXPECT_EQ(Read<std::string>("s", ""), std::pair(true, std::string("文字")));
  EXPECT_EQ(Read<std::string>("i", "x"), std::pair(false, std::string("x")));
  EXPECT_EQ(Read<double>("money", 0.0), std::pair(true, 0.3));
  EXPECT_EQ(Read<double>("i", 0.0), std::pair(true, 42.0));
  EXPECT_EQ(Read<double>("s", 1.0), std::pair(false, 1.0));
  const auto [tinyOk, tiny] = Read<double>("tiny", 1.0);  // below the double range: zero
  EXPECT_TRUE(tinyOk);
  EXPECT_EQ(tiny, 0.0);
  // The comparison above also holds for -0.0, so this line shows that the minus sign of -1e-400 is
  // kept.
  EXPECT_TRUE(std::signbit(tiny));
}

TEST(JsonReadTest, DecimalsComeFromNumbersOnly) {
  // The trailing zero survives only because the number's text is carried through parsing; going
  // through a double would give 0.3.
  EXPECT_EQ(Read<Decimal>("money", Decimal()).second.ToString(), "0.30");
  EXPECT_EQ(Read<Decimal>("i", Decimal()).second.ToString(), "42");
  // This is the uint64_t maximum, so a path through int64_t would lose it.
  EXPECT_EQ(Read<Decimal>("huge", Decimal()).second.ToString(), "18446744073709551615");
  EXPECT_EQ(Read<Decimal>("exp", Decimal()).second.ToString(), "100");
  const auto [stringOk, fromString] = Read<Decimal>("s", Decimal(5));
  EXPECT_FALSE(stringOk);
  EXPECT_EQ(fromString, Decimal(5));
  EXPECT_FALSE(Read<Decimal>("t", Decimal(5)).first);
  Decimal fromCode;
  EXPECT_TRUE(base::JsonRead(Json(0.1), fromCode));  // a double set by code goes through 15 digits
  EXPECT_EQ(fromCode.ToString(), "0.1");
  EXPECT_FALSE(base::JsonRead(*base::JsonParse("123456789012345678901234567890"), fromCode));  // past the range
}

TEST(JsonReadTest, Vectors) {
  std::vector<Decimal> decs;
  ASSERT_TRUE(JsonGet(Doc(), "decs", decs));
  ASSERT_EQ(decs.size(), 3u);
  EXPECT_EQ(decs[0].ToString(), "1.50");
  EXPECT_EQ(decs[2].ToString(), "-0.01");
  std::vector<std::vector<int32_t>> grid;
  ASSERT_TRUE(JsonGet(Doc(), "grid", grid));
  EXPECT_EQ(grid, (std::vector<std::vector<int32_t>>{{1, 2}, {3}}));
  std::vector<int32_t> mixed = {9};
  // The first element is readable and the second is a string. One bad element fails the whole
  // read, and the old contents stay, so items must not be appended to the caller's vector as they
  // are read.
  EXPECT_FALSE(JsonGet(Doc(), "mixed", mixed));
  EXPECT_EQ(mixed, std::vector<int32_t>{9});
  // A single number is not taken as a vector of one.
  EXPECT_FALSE(JsonGet(Doc(), "i", mixed));
}

TEST(JsonReadTest, CaseInsensitiveKeys) {
  EXPECT_EQ(Read<std::string>("name", "", JsonKeyMatch::kIgnoreCase), std::pair(true, std::string("upper")));
  EXPECT_EQ(Read<std::string>("name", "d"), std::pair(true, std::string("d")));  // exact lookup misses it
  // The exact spelling wins over another spelling of the same letters.
  EXPECT_EQ(Read<int32_t>("case", 0, JsonKeyMatch::kIgnoreCase), std::pair(true, 2));
  // "CASE" and "case" each match exactly. "Case" matches neither, so the first key in document
  // order wins, which is "CASE" with 1.
  EXPECT_EQ(Read<int32_t>("CASE", 0, JsonKeyMatch::kIgnoreCase), std::pair(true, 1));
  EXPECT_EQ(Read<int32_t>("Case", 0, JsonKeyMatch::kIgnoreCase), std::pair(true, 1));
  // The result points into the document itself, so the addresses are compared. The whole key must
  // match; "nam" is only a prefix and finds nothing.
  EXPECT_EQ(base::JsonFindKeyCaseInsensitive(Doc(), "nAmE"), &Doc()["Name"]);
  EXPECT_EQ(base::JsonFindKeyCaseInsensitive(Doc(), "nam"), nullptr);
}
