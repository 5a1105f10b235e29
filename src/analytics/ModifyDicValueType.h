#pragma once
// The stored attribution events ("af_event_his"): each event's name and its properties as
// texts, kept in the order they were raised until the attribution service starts.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

class ModifyDicValueType {
 public:
  struct AfEvent {
    std::string key;
    std::string value;
  };
  struct AfEventModel {
    std::string key;  // the event name
    std::vector<AfEvent> list;
  };
  using TextMap = std::vector<std::pair<std::string, std::string>>;

  // The properties as texts for the attribution service, in the map's order; none (null or
  // not an object) gives an empty map. Texts stay as they are, numbers and true/false take
  // their JSON text, a missing value (null) becomes the empty text, lists and objects their
  // JSON text.
  static TextMap GetKeysObjToStr(const nlohmann::ordered_json& properties);
  static std::string ToText(const nlohmann::ordered_json& value);

  // The stored list in its JSON form: [{"key": name, "list": [{"key", "value"}, ...]}, ...].
  static std::string Serialise(const std::vector<AfEventModel>& models);
  // An absent or empty text is no events; a text that is not such a list is a parse failure
  // (nullopt), which the caller reports.
  static std::optional<std::vector<AfEventModel>> Parse(const std::string& text);
};
