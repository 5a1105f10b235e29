/*
 * Reads the client settings file and copies the attribution part over the defaults. Load takes in
 * the whole file and hands its text to Parse, which checks each level before descending and uses
 * Read for the plain values. Absent keys keep their defaults, while a wrong type throws, so the
 * caller gets either complete settings or an exception.
 */
#include "analytics/game/AnalyticsSettings.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace {

// The field's type picks the check, so a new setting needs only one more call. An absent key
// leaves the field untouched; a present null fails the check and throws.
template <typename T>
void Read(const nlohmann::json& object, const char* key, T& field, const char* path) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean()) throw std::runtime_error(std::string(path) + key + " is not true or false");
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) throw std::runtime_error(std::string(path) + key + " is not text");
  } else {
    // Integers and fractions both pass; get converts them to the field's own type.
    if (!it->is_number()) throw std::runtime_error(std::string(path) + key + " is not a number");
  }
  field = it->get<T>();
}

}  // namespace

AnalyticsSettings AnalyticsSettings::Parse(const std::string& text) {
  // Parsing without exceptions lets bad syntax and a non-object root end in the same runtime_error
  // below.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) throw std::runtime_error("client settings are not a JSON object");
  AnalyticsSettings settings;
  auto analytics = json.find("analytics");
  if (analytics == json.end()) return settings;
  if (!analytics->is_object()) throw std::runtime_error("analytics is not an object");
  auto af = analytics->find("attribution");
  if (af == analytics->end()) return settings;
  if (!af->is_object()) throw std::runtime_error("analytics.attribution is not an object");
  constexpr const char* path = "analytics.attribution.";
  auto& setup = settings.attribution;
  Read(*af, "dev_key", setup.devKey, path);
  Read(*af, "debug", setup.isDebug, path);
  Read(*af, "conversion_data", setup.getConversionData, path);
  Read(*af, "conversion_delay_seconds", setup.desktop.conversionDelaySeconds, path);
  // Checked after reading because Read tests only the type, not the range.
  if (setup.desktop.conversionDelaySeconds < 0) throw std::runtime_error("analytics.attribution.conversion_delay_seconds is negative");
  if (auto conversion = af->find("conversion"); conversion != af->end()) {
    if (!conversion->is_object()) throw std::runtime_error("analytics.attribution.conversion is not an object");
    // Stored as JSON text again, since Parse checks only that it is an object and leaves its
    // contents uninterpreted.
    setup.desktop.conversionData = conversion->dump();
  }
  return settings;
}

AnalyticsSettings AnalyticsSettings::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read client settings " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}
