#include "net/wire/AesCbcUtil.h"

#include <gtest/gtest.h>

namespace {

// The development key and IV of the release application (config/server.json).
constexpr const char* kKey = "SnkStRel2026Key!";
constexpr const char* kIv = "8205169374026531";

TEST(AesCbcUtil, MatchesTheOpensslCommandLine) {
  // K=$(printf '%s' 'SnkStRel2026Key!' | xxd -p); IV=$(printf '%s' '8205169374026531' | xxd -p)
  // printf '%s' TEXT | openssl enc -aes-128-cbc -K $K -iv $IV -base64 -A
  struct Case {
    const char* plain;
    const char* cipher;
  };
  const Case cases[] = {
      {R"({"user_id":1,"app_id":10021})", "JbTWcaIxaTAUcK43hbom1rJlkGiIlQllOhX1NYCSxak="},
      {"小吃街", "nMelA0PsnPK3QbKEBg+lWQ=="},
      {"", "VIkGtTNDFPb5sN6Jj2qfwA=="},
  };
  wire::AesCbcUtil cipher(kKey, kIv);
  for (const auto& c : cases) {
    EXPECT_EQ(cipher.Encrypt(c.plain), c.cipher) << c.plain;
    EXPECT_EQ(cipher.Decipher(c.cipher), std::optional<std::string>(c.plain)) << c.plain;
  }
}

TEST(AesCbcUtil, RoundTripsAndPadsToWholeBlocks) {
  wire::AesCbcUtil cipher(kKey, kIv);
  for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 2048u}) {
    std::string plain(length, 'x');
    if (length > 3) plain.replace(0, 3, "街");
    std::string text = cipher.Encrypt(plain);
    ASSERT_EQ(text.size() % 4, 0u);
    auto bytes = wire::AesCbcUtil::Base64Decode(text);
    ASSERT_TRUE(bytes);
    // PKCS#7 always adds padding: a whole block when the text fills its last block.
    EXPECT_EQ(bytes->size(), (length / 16 + 1) * 16) << length;
    EXPECT_EQ(cipher.Decipher(text), plain) << length;
  }
}

TEST(AesCbcUtil, AnotherKeyGivesAnotherCipherTextThatDoesNotDecipher) {
  wire::AesCbcUtil release(kKey, kIv);
  wire::AesCbcUtil debug("SnkStDbg2026Key!", kIv);
  const std::string plain = R"({"key":["user_info"]})";
  const std::string text = release.Encrypt(plain);
  EXPECT_NE(text, debug.Encrypt(plain));
  wire::CipherError why = wire::CipherError::None;
  auto wrong = debug.Decipher(text, &why);
  EXPECT_TRUE(!wrong || *wrong != plain);
}

TEST(AesCbcUtil, RejectsBrokenInputWithAReason) {
  wire::AesCbcUtil cipher(kKey, kIv);
  std::string valid = cipher.Encrypt("some record text");
  std::string flippedTail = valid;
  flippedTail[flippedTail.size() - 3] = flippedTail[flippedTail.size() - 3] == 'A' ? 'B' : 'A';
  struct Case {
    std::string text;
    wire::CipherError error;
  };
  const Case cases[] = {
      {"abc", wire::CipherError::NotBase64},            // not whole quads
      {"ab!d", wire::CipherError::NotBase64},           // outside the alphabet
      {"YQ==YQ==", wire::CipherError::NotBase64},       // padding inside
      {"=QID", wire::CipherError::NotBase64},           // padding first
      {"YWJj\n", wire::CipherError::NotBase64},         // line break
      {"", wire::CipherError::BadLength},               // nothing to decipher
      {"YWJj", wire::CipherError::BadLength},           // three bytes
      {"AAAAAAAAAAAAAAAAAAAAAA==", wire::CipherError::BadPadding},  // one zero block
      {flippedTail, wire::CipherError::BadPadding},     // a changed last block
  };
  for (const auto& c : cases) {
    wire::CipherError why = wire::CipherError::None;
    EXPECT_EQ(cipher.Decipher(c.text, &why), std::nullopt) << c.text;
    EXPECT_EQ(why, c.error) << c.text;
  }
}

TEST(AesCbcUtil, Base64MatchesTheStandardAlphabet) {
  struct Case {
    const char* bytes;
    const char* text;
  };
  const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xfb\xff", "+/8="}};
  for (const auto& c : cases) {
    EXPECT_EQ(wire::AesCbcUtil::Base64Encode(c.bytes), c.text);
    EXPECT_EQ(wire::AesCbcUtil::Base64Decode(c.text), std::optional<std::string>(c.bytes));
  }
}

TEST(AesCbcUtil, RefusesKeysThatAreNotSixteenBytes) {
  EXPECT_THROW(wire::AesCbcUtil("short", kIv), std::invalid_argument);
  EXPECT_THROW(wire::AesCbcUtil(kKey, "123"), std::invalid_argument);
}

}  // namespace
