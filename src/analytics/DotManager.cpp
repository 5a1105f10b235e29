#include "analytics/DotManager.h"

#include "analytics/JsonLinesSink.h"
#include "engine/Preferences.h"

IAnalyticsSink& DotManager::Sink() {
  if (!mSink) {
    mSink = std::make_shared<JsonLinesSink>(engine::Preferences::UserDataFolder() / JsonLinesSink::kFileName);
  }
  return *mSink;
}

void DotManager::Write(std::string_view sdk, std::string_view call, std::string_view nameKey, std::string_view name,
                       std::string_view valueKey, const nlohmann::ordered_json& value) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["sdk"] = sdk;
  line["call"] = call;
  if (!nameKey.empty()) line[std::string(nameKey)] = name;
  if (!valueKey.empty()) line[std::string(valueKey)] = value;
  Sink().Record(line);
}

void DotManager::sendEvent(std::string_view name, DottingType type, const Properties& properties) {
  const Properties props = properties.is_object() ? properties : Properties::object();
  if (type == DottingType::None || type == DottingType::Af) Write("af", "track", "name", name, "properties", props);
  if (type == DottingType::None || type == DottingType::Tga) Write("tga", "track", "name", name, "properties", props);
}

void DotManager::sendFirstEvent(std::string_view name, DottingType type, const Properties& properties) {
  if (type != DottingType::None && type != DottingType::Tga) return;
  const Properties props = properties.is_object() ? properties : Properties::object();
  Write("tga", "track_first", "name", name, "properties", props);
}

void DotManager::userSet(std::string_view key, const nlohmann::ordered_json& value) {
  Write("tga", "user_set", "key", key, "value", value);
}

void DotManager::UserSetOnce(std::string_view key, const nlohmann::ordered_json& value) {
  Write("tga", "user_set_once", "key", key, "value", value);
}

void DotManager::UserSetOnce(const Properties& values) {
  if (!values.is_object()) return;
  for (const auto& [key, value] : values.items()) UserSetOnce(key, value);
}

void DotManager::UserAdd(std::string_view key, const nlohmann::ordered_json& amount) {
  Write("tga", "user_add", "key", key, "value", amount);
}

void DotManager::UserAdd(const Properties& amounts) {
  if (!amounts.is_object()) return;
  for (const auto& [key, value] : amounts.items()) UserAdd(key, value);
}

void DotManager::Login(std::string_view userId) {
  Write("af", "login", "name", userId, "", nullptr);
  Write("tga", "login", "name", userId, "", nullptr);
}
