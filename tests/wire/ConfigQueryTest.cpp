/*
 * Checks the text of a config query and the percent-escaping that carries Base64 through a URL,
 * where unescaping must restore the input or report nothing.
 */
#include "net/wire/ConfigQuery.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfigQuery, PlainTextFollowsTheGamesFormat) {
  EXPECT_EQ(wire::ConfigQuery::Plain("withdraw", 1210, 10021), "key=withdraw&app_ver=1210&app_id=10021");
}

TEST(ConfigQuery, EscapesBase64ForAQueryAndBack) {
  EXPECT_EQ(wire::ConfigQuery::Escape("a+b/c=="), "a%2Bb%2Fc%3D%3D");
  for (const char* text : {"", "JbTWcaIxaTAUcK43hbom1r+/Jlk==", "空 格&="}) {
    EXPECT_EQ(wire::ConfigQuery::Unescape(wire::ConfigQuery::Escape(text)), std::optional<std::string>(text));
  }
  EXPECT_EQ(wire::ConfigQuery::Unescape("a+b%2b"), std::optional<std::string>("a+b+"));  // "+" is not a space
  // An escape needs two hex digits after the percent sign; these are cut short or use other
  // letters.
  for (const char* broken : {"%", "%2", "ab%zz", "%g1"}) {
    EXPECT_EQ(wire::ConfigQuery::Unescape(broken), std::nullopt) << broken;
  }
}

}  // namespace
