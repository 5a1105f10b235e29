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

// One thread's ciphers take turns with their keys and IVs, a failed message among them: each
// message still gets its own key and IV (openssl enc gives the texts, as above).
TEST(AesCbcUtil, CiphersTakingTurnsOnOneThreadEachUseTheirOwnKeyAndIv) {
  const std::string plain = R"({"user_id":1,"app_id":10021})";
  struct Turn {
    wire::AesCbcUtil cipher;
    const char* text;
  };
  Turn turns[] = {
      {wire::AesCbcUtil(kKey, kIv), "JbTWcaIxaTAUcK43hbom1rJlkGiIlQllOhX1NYCSxak="},
      {wire::AesCbcUtil(kKey, "0123456789abcdef"), "6X89J600vxPgcMMK4DUzTllABVqarxtPXBi8XAPse44="},
      {wire::AesCbcUtil("SnkStDbg2026Key!", kIv), "J9aF6BIqZmKVkAZY1AxWw1lKjaiV3JlRZwGoO16DYCw="},
      {wire::AesCbcUtil("SnkStDbg2026Key!", "0123456789abcdef"), "M+fBvDYc9KROeLJ37aJBNkPZujADkKz3lcdYmxtQtKI="},
  };
  // One string takes every plain text in turn, as a server thread's does: a long text first.
  std::string into = wire::AesCbcUtil(kKey, kIv).Decipher(wire::AesCbcUtil(kKey, kIv).Encrypt(std::string(500, 'z'))).value();
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < std::size(turns); ++i) {
      Turn& turn = turns[(i * 3 + static_cast<std::size_t>(round)) % std::size(turns)];
      EXPECT_EQ(turn.cipher.Encrypt(plain), turn.text);
      EXPECT_EQ(turn.cipher.Decipher(turn.text), std::optional<std::string>(plain));
      ASSERT_TRUE(turn.cipher.DecipherInto(turn.text, into));
      EXPECT_EQ(into, plain);
      // Another key's text fails here and leaves nothing behind for the next message.
      const Turn& other = turns[(i * 3 + static_cast<std::size_t>(round) + 2) % std::size(turns)];
      EXPECT_NE(turn.cipher.Decipher(other.text), std::optional<std::string>(plain));
    }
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

// Long texts are decoded sixteen characters at a time where the processor allows: every
// length decodes to its bytes, and a stray byte anywhere, at any place in a block, is refused.
// The reference is the alphabet itself, character by character.
TEST(AesCbcUtil, Base64DecodesEveryLengthAndRefusesAStrayByteAnywhere) {
  constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  auto reference = [&](std::string_view text) {
    std::string bytes;
    unsigned bits = 0;
    int held = 0;
    for (char c : text) {
      if (c == '=') break;
      bits = bits << 6 | static_cast<unsigned>(kAlphabet.find(c));
      held += 6;
      if (held >= 8) {
        held -= 8;
        bytes += static_cast<char>((bits >> held) & 0xFF);
      }
    }
    return bytes;
  };
  std::string bytes;
  for (int length = 0; length <= 80; ++length) {
    const std::string text = wire::AesCbcUtil::Base64Encode(bytes);
    EXPECT_EQ(reference(text), bytes);
    EXPECT_EQ(wire::AesCbcUtil::Base64Decode(text), std::optional<std::string>(bytes)) << text;
    bytes += static_cast<char>(length * 97 + 13);
  }
  std::string text;  // 48 characters, every one of the alphabet in three blocks of sixteen
  for (std::size_t i = 0; i < 48; ++i) text += kAlphabet[(i * 29) % kAlphabet.size()];
  text += "Zm8=";
  for (std::size_t at = 0; at < text.size() - 1; ++at) {
    for (int value = 0; value < 256; ++value) {
      std::string changed = text;
      changed[at] = static_cast<char>(value);
      const bool inAlphabet = value != 0 && kAlphabet.find(static_cast<char>(value)) != std::string_view::npos;
      const auto decoded = wire::AesCbcUtil::Base64Decode(changed);
      if (inAlphabet) {
        EXPECT_EQ(decoded, std::optional<std::string>(reference(changed))) << at << " " << value;
      } else if (!(at == text.size() - 2 && value == '=')) {  // "Zm==" is a shorter, valid ending
        EXPECT_EQ(decoded, std::nullopt) << at << " " << value;
      }
    }
  }
}

TEST(AesCbcUtil, RefusesKeysThatAreNotSixteenBytes) {
  EXPECT_THROW(wire::AesCbcUtil("short", kIv), std::invalid_argument);
  EXPECT_THROW(wire::AesCbcUtil(kKey, "123"), std::invalid_argument);
}

}  // namespace
