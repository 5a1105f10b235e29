/*
 * Reads the advert switch and placement identifiers strictly: what is absent keeps its default,
 * but what is present and malformed throws with the setting's name. Load reads a file and hands
 * its text to Parse; Current keeps one parsed result for the process, guarded by a mutex that
 * Reload also takes.
 */
#include "ads/AdSettings.h"

#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "net/client/ClientSettings.h"

namespace {

// Guards every access to Cache(), so take it before touching the cache.
std::mutex& CacheMutex() {
  static std::mutex mutex;
  return mutex;
}
std::optional<AdSettings>& Cache() {
  static std::optional<AdSettings> cache;
  return cache;
}

// A missing key gives an empty identifier, but a key present with an empty string fails the form
// check and throws.
std::string Placement(const nlohmann::json& placements, const char* key) {
  auto it = placements.find(key);
  if (it == placements.end()) return {};
  if (!it->is_string()) throw std::runtime_error(std::string("ads.placements.") + key + " is not text");
  std::string id = it->get<std::string>();
  if (!AdUnitId::WellFormed(id))
    throw std::runtime_error(std::string("ads.placements.") + key + " is not a placement identifier (b + 13 hex digits)");
  return id;
}

}  // namespace

AdSettings AdSettings::Parse(const std::string& text) {
  // Exceptions are switched off in the parser, so a syntax error arrives as a discarded value and
  // is reported with the same message as a non-object.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) throw std::runtime_error("client settings are not a JSON object");
  AdSettings settings;
  auto ads = json.find("ads");
  if (ads == json.end()) return settings;
  if (!ads->is_object()) throw std::runtime_error("ads is not an object");
  if (auto show = ads->find("show_ads"); show != ads->end()) {
    if (!show->is_boolean()) throw std::runtime_error("ads.show_ads is not true or false");
    settings.showAds = show->get<bool>();
  }
  if (auto placements = ads->find("placements"); placements != ads->end()) {
    if (!placements->is_object()) throw std::runtime_error("ads.placements is not an object");
    settings.units.AD_ID_INTERSTITIAL = Placement(*placements, "interstitial");
    settings.units.AD_ID_INTERSTITIALPIC = Placement(*placements, "interstitial_pic");
    settings.units.AD_ID_REWARD = Placement(*placements, "reward");
    settings.units.AD_ID_BANNER = Placement(*placements, "banner");
    settings.units.AD_ID_NATIVE = Placement(*placements, "native");
  }
  return settings;
}

AdSettings AdSettings::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read client settings " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

// Returns a copy made under the lock, so a later Reload cannot pull it away from the caller. If
// Load throws, the cache stays empty and the next call reads the file again.
AdSettings AdSettings::Current() {
  std::lock_guard lock(CacheMutex());
  if (!Cache()) Cache() = Load(ClientSettings::DefaultPath());
  return *Cache();
}

// Only drops the cached value; the file is read, and any error thrown, at the next Current.
void AdSettings::Reload() {
  std::lock_guard lock(CacheMutex());
  Cache().reset();
}
