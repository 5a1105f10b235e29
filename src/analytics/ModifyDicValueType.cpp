/*
 * Converts event properties to text pairs and carries the stored events to and from JSON text.
 * GetKeysObjToStr passes each value through ToText, while Serialise and Parse mirror each other,
 * so a change to the key names in one must be made in the other.
 */
#include "analytics/ModifyDicValueType.h"

#include <optional>

#include "base/JsonDump.h"

ModifyDicValueType::TextMap ModifyDicValueType::GetKeysObjToStr(const nlohmann::ordered_json& properties) {
  TextMap out;
  if (!properties.is_object()) return out;
  for (const auto& [key, value] : properties.items()) out.emplace_back(key, ToText(value));
  return out;
}

std::string ModifyDicValueType::ToText(const nlohmann::ordered_json& value) {
  // Returned without JSON quoting: the text abc stays abc, whereas dumping it would give "abc"
  // with the quotes.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return {};
  return base::JsonDump(value);
}

std::string ModifyDicValueType::Serialise(const std::vector<AfEventModel>& models) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const AfEventModel& model : models) {
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["key"] = model.key;
    entry["list"] = nlohmann::ordered_json::array();
    for (const AfEvent& e : model.list) entry["list"].push_back({{"key", e.key}, {"value", e.value}});
    list.push_back(std::move(entry));
  }
  return base::JsonDump(list);
}

std::optional<std::vector<ModifyDicValueType::AfEventModel>> ModifyDicValueType::Parse(const std::string& text) {
  std::vector<AfEventModel> models;
  if (text.empty()) return models;
  // With exceptions switched off, malformed text yields a discarded value, which the next line
  // turns into nullopt.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_array()) return std::nullopt;
  for (const auto& entry : json) {
    if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string()) return std::nullopt;
    AfEventModel model{entry["key"].get<std::string>(), {}};
    if (auto list = entry.find("list"); list != entry.end()) {
      if (!list->is_array()) return std::nullopt;
      for (const auto& e : *list) {
        // A missing "key" falls back to null, which is not a string, so the whole text is refused
        // rather than one pair skipped.
        if (!e.is_object() || !e.value("key", nlohmann::json()).is_string()) return std::nullopt;
        // A missing "value" becomes the empty text; a number such as 5 is kept as "5".
        const auto& v = e.value("value", nlohmann::json(""));
        model.list.push_back({e["key"].get<std::string>(), v.is_string() ? v.get<std::string>() : v.dump()});
      }
    }
    models.push_back(std::move(model));
  }
  return models;
}
