// Client settings validation and the token redaction of log lines.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "net/client/ClientSettings.h"
#include "net/client/LogRedaction.h"

namespace clienttest {
namespace {

std::string Shipped() {
  std::ifstream in(std::string(SNACK_SOURCE_DIR) + "/config/client.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ClientSettingsTest, ShippedSettingsMatchTheServerSettings) {
  const ClientSettings settings = ClientSettings::Parse(Shipped(), "/cfg");
  std::ifstream in(std::string(SNACK_SOURCE_DIR) + "/config/server.json");
  const auto server = nlohmann::json::parse(in);
  // Keyed by app_id with key and iv as a pair, so one comparison below checks both values of an
  // application.
  std::map<int, std::pair<std::string, std::string>> apps;
  for (const auto& app : server["applications"]) apps[app["app_id"]] = {app["key"], app["iv"]};
  // Presence is asserted first because operator[] would quietly insert an empty pair for an
  // unknown id.
  ASSERT_TRUE(apps.count(settings.releaseAppId));
  ASSERT_TRUE(apps.count(settings.debugAppId));
  EXPECT_EQ(apps[settings.releaseAppId], std::make_pair(settings.releaseKey, settings.iv));
  EXPECT_EQ(apps[settings.debugAppId], std::make_pair(settings.debugKey, settings.iv));
  // The folder given to Parse is the base of this path, so /cfg yields /cfg/server.json.
  EXPECT_EQ(settings.embeddedServerConfig, std::filesystem::path("/cfg/server.json"));
}

TEST(ClientSettingsTest, FaultySettingsAreNamed) {
  struct Case {
    const char* key;
    nlohmann::json value;
    const char* named;
  };
  const std::vector<Case> cases = {
      {"release_key", "short", "release_key"},
      {"debug_key", 12, "debug_key"},
      {"iv", "82051693740265ab", "iv"},
      {"release_app_id", "10021", "release_app_id"},
      {"http", nlohmann::json{{"connect_timeout_seconds", 0}, {"total_timeout_seconds", 15}}, "connect_timeout_seconds"},
      {"package", nullptr, "package"},
  };
  for (const auto& c : cases) {
    // Each case starts again from the shipped text and replaces one top-level key, so the error
    // can only come from that value. The http case swaps the whole object and expects the inner
    // field to be named.
    auto json = nlohmann::json::parse(Shipped());
    json[c.key] = c.value;
    try {
      ClientSettings::Parse(json.dump(), "/cfg");
      // Reached only when Parse did not throw, which means the faulty value got through.
      ADD_FAILURE() << c.key << " accepted";
    } catch (const ClientSettingsError& error) {
      EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
    }
  }
  // Well-formed JSON whose root is not an object is refused with the same error type.
  EXPECT_THROW(ClientSettings::Parse("[]", "/cfg"), ClientSettingsError);
}

// An escaped quote does not end the token, so a\"b is masked whole. A null is not a string and
// stays as it is. A token cut off before its closing quote is masked to the end of the text, and
// the mask brings its own closing quote.
TEST(LogRedactionTest, TokensAreMaskedWhateverTheirSpacing) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"ID":1,"session_token":"abc"})", R"({"ID":1,"session_token":"***"})"},
      {R"({"session_token" : "a\"b","x":1})", R"({"session_token" : "***","x":1})"},
      {R"({"session_token":null})", R"({"session_token":null})"},
      {R"({"a":{"session_token":"t1"},"b":{"session_token":"t2"}})", R"({"a":{"session_token":"***"},"b":{"session_token":"***"}})"},
      {R"({"session_token":"unterminated)", R"({"session_token":"***")"},
      {"no token here", "no token here"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(LogRedaction::Redact(text), shown) << text;
}

}  // namespace
}  // namespace clienttest
