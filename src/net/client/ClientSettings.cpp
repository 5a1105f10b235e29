/*
 * Turns the JSON settings file into a checked ClientSettings value. DefaultPath picks the file,
 * Load reads it, and Parse fills the fields through small typed readers that throw an error naming
 * the key. The first fault ends the parse, so a caller gets complete settings or an exception. The
 * chosen path is static state shared by the process, so SetPath has to run before DefaultPath is
 * asked.
 */
#include "net/client/ClientSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

// A static inside the function exists from its first use, whatever the order in which other files
// initialise. An empty path means that none was set.
std::filesystem::path& OverridePath() {
  static std::filesystem::path path;
  return path;
}

// The reference points into `object` and is valid only while that lives. A value that is not an
// object holds no keys, so an "http" given as a number is reported as a missing
// "connect_timeout_seconds".
const nlohmann::json& Member(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) throw ClientSettingsError(std::string("client settings: missing \"") + key + "\"");
  return *it;
}

std::string Text(const nlohmann::json& object, const char* key) {
  const auto& value = Member(object, key);
  if (!value.is_string()) throw ClientSettingsError(std::string("client settings: \"") + key + "\" is not a text");
  return value.get<std::string>();
}

std::int32_t Int(const nlohmann::json& object, const char* key) {
  const auto& value = Member(object, key);
  // 5 passes, while 5.0 and "5" are refused: the parser keeps them as a floating-point number and
  // a text.
  if (!value.is_number_integer()) {
    throw ClientSettingsError(std::string("client settings: \"") + key + "\" is not an integer");
  }
  return value.get<std::int32_t>();
}

double Seconds(const nlohmann::json& object, const char* key) {
  const auto& value = Member(object, key);
  // The type is tested first, since reading a text as a double would throw the JSON library's own
  // error. 0.5 passes, 0 does not.
  if (!value.is_number() || value.get<double>() <= 0) {
    throw ClientSettingsError(std::string("client settings: \"") + key + "\" must be a positive number");
  }
  return value.get<double>();
}

void RequireSixteen(const std::string& value, const char* key, bool digitsOnly) {
  bool ok = value.size() == 16;
  // Spaces, control characters and bytes from 0x7f up fail. Where char is signed, the high bytes
  // are negative and fail the lower bound instead.
  for (char c : value) ok = ok && (digitsOnly ? (c >= '0' && c <= '9') : (c > ' ' && c < 0x7f));
  if (!ok) throw ClientSettingsError(std::string("client settings: \"") + key + "\" must be 16 " +
                                     (digitsOnly ? "decimal digits" : "ASCII characters"));
}

// A setting later builds added: its absence keeps the default.
std::string OptionalText(const nlohmann::json& object, const char* key, std::string fallback) {
  // Only absence gives the fallback; a key that is present with null or a number still throws in
  // Text.
  if (!object.contains(key)) return fallback;
  return Text(object, key);
}

}  // namespace

ClientSettings ClientSettings::Parse(const std::string& text, const std::filesystem::path& folder) {
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) throw ClientSettingsError("client settings: not a JSON object");
  ClientSettings s;
  s.releaseApiBaseUrl = Text(json, "release_api_base_url");
  s.debugApiBaseUrl = Text(json, "debug_api_base_url");
  s.releaseAppId = Int(json, "release_app_id");
  s.releaseKey = Text(json, "release_key");
  s.debugAppId = Int(json, "debug_app_id");
  s.debugKey = Text(json, "debug_key");
  s.iv = Text(json, "iv");
  s.package = Text(json, "package");
  s.agreementHost = Text(json, "agreement_host");
  s.supportEmail = Text(json, "support_email");
  s.wechatApiHost = Text(json, "wechat_api_host");
  // The login appends "dev/users" directly, so "host" becomes "host/". An empty value stays empty,
  // because that is how DesktopWeChatLogin::Start recognises that no service is configured.
  if (!s.wechatApiHost.empty() && s.wechatApiHost.back() != '/') s.wechatApiHost += '/';
  s.wechatAppId = OptionalText(json, "wechat_app_id", "");
  RequireSixteen(s.releaseKey, "release_key", false);
  RequireSixteen(s.debugKey, "debug_key", false);
  RequireSixteen(s.iv, "iv", true);
  const auto& http = Member(json, "http");
  s.connectTimeoutSeconds = Seconds(http, "connect_timeout_seconds");
  s.totalTimeoutSeconds = Seconds(http, "total_timeout_seconds");
  const auto& embedded = Member(json, "embedded_server");
  // Joining keeps an absolute right-hand path as it is, so the folder applies to relative entries
  // only.
  s.embeddedServerConfig = folder / Text(embedded, "config");
  s.embeddedDatabaseFile = Text(embedded, "database_file");
  // Without the test for empty text the join would yield the folder itself, and the path would no
  // longer read as "none".
  if (std::string devWeChat = OptionalText(embedded, "wechat_dev_service", ""); !devWeChat.empty()) {
    s.embeddedWeChatConfig = folder / devWeChat;
  }
  return s;
}

ClientSettings ClientSettings::Load(const std::filesystem::path& file) {
  // Binary mode hands the bytes over without newline translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ClientSettingsError("client settings: cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.parent_path());
}

std::filesystem::path ClientSettings::DefaultPath() {
  if (!OverridePath().empty()) return OverridePath();
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("SNACK_CLIENT_CONFIG"); env && *env) return env;
  return std::filesystem::path(SNACK_CONFIG_DIR) / "client.json";
}

void ClientSettings::SetPath(std::filesystem::path file) { OverridePath() = std::move(file); }
