/*
 * Turns JSON text into checked settings for the development service, or throws on the first fault
 * it meets. Load reads a file whole and hands the text to Parse, which pulls fields out through
 * small typed readers and then builds the user list entry by entry. The result is returned only
 * when every check has passed, so a caller never gets half-filled settings.
 */
#include "devwechat/DevWeChatSettings.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace devwechat {

namespace {

using Json = nlohmann::json;

// An absent optional key gives an empty string, but a key present with another type, null
// included, throws even when optional. An empty text passes here; callers that need more check it
// themselves.
std::string Text(const Json& object, const char* key, bool required) {
  auto it = object.find(key);
  if (it == object.end()) {
    if (required) throw DevWeChatSettingsError(fmt::format("devwechat setting '{}' is missing", key));
    return {};
  }
  if (!it->is_string()) throw DevWeChatSettingsError(fmt::format("devwechat setting '{}' must be text", key));
  return it->get<std::string>();
}

// Only an absent key takes the fallback. Zero, negatives and fractions such as 1.5 throw instead
// of being replaced.
std::int64_t Seconds(const Json& object, const char* key, std::int64_t fallback) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number_integer() || it->get<std::int64_t>() <= 0) {
    throw DevWeChatSettingsError(fmt::format("devwechat setting '{}' must be a positive integer", key));
  }
  return it->get<std::int64_t>();
}

bool IsColor(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    // The cast matters: isxdigit is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

bool IsUserName(const std::string& text) {
  if (text.empty() || text.size() > 32) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

}  // namespace

// The pointer refers into `users`, so it is valid only until that vector changes or goes away;
// null means no such user.
const TestUser* DevWeChatSettings::FindUser(const std::string& user) const {
  for (const TestUser& candidate : users) {
    if (candidate.user == user) return &candidate;
  }
  return nullptr;
}

DevWeChatSettings DevWeChatSettings::Parse(const std::string& text) {
  // With exceptions turned off, malformed JSON yields a discarded value, which is not an object,
  // so the next check reports it as a settings error.
  Json root = Json::parse(text, nullptr, false);
  if (!root.is_object()) throw DevWeChatSettingsError("devwechat settings are not a JSON object");
  DevWeChatSettings settings;
  // An absent or empty "listen" keeps the default from the struct.
  if (std::string listen = Text(root, "listen", false); !listen.empty()) settings.listen = listen;
  settings.app_id = Text(root, "app_id", true);
  settings.app_secret = Text(root, "app_secret", true);
  if (settings.app_id.empty() || settings.app_secret.empty()) {
    throw DevWeChatSettingsError("devwechat settings 'app_id' and 'app_secret' must not be empty");
  }
  settings.code_lifetime_seconds = Seconds(root, "code_lifetime_seconds", settings.code_lifetime_seconds);
  settings.token_lifetime_seconds = Seconds(root, "token_lifetime_seconds", settings.token_lifetime_seconds);
  auto users = root.find("users");
  if (users == root.end() || !users->is_array() || users->empty()) {
    throw DevWeChatSettingsError("devwechat setting 'users' must list at least one test user");
  }
  for (const Json& entry : *users) {
    if (!entry.is_object()) throw DevWeChatSettingsError("devwechat 'users' entries must be objects");
    TestUser user{Text(entry, "user", true), Text(entry, "nickname", true), Text(entry, "color", true)};
    if (!IsUserName(user.user)) {
      throw DevWeChatSettingsError(fmt::format("devwechat user '{}' must be 1-32 of a-z, 0-9 and _", user.user));
    }
    if (!IsColor(user.color)) throw DevWeChatSettingsError(fmt::format("devwechat user '{}' colour must be #RRGGBB", user.user));
    // Looks only at entries already stored, so this must come before the push_back, or each user
    // would match itself.
    if (settings.FindUser(user.user)) throw DevWeChatSettingsError(fmt::format("devwechat user '{}' is listed twice", user.user));
    settings.users.push_back(std::move(user));
  }
  return settings;
}

DevWeChatSettings DevWeChatSettings::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DevWeChatSettingsError(fmt::format("cannot read devwechat settings '{}'", path));
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

}  // namespace devwechat
