/*
 * Turns JSON text into a checked AdNetworkSettings, or throws AdNetworkSettingsError. Load reads a
 * file and hands its text to Parse, which fills formats and placements through ReadFormats and
 * then reads the listen and callback keys itself. ReadFormats can also be called directly with an
 * object that is already parsed. A missing key keeps the default from the struct, while a key with
 * a value of the wrong type is an error.
 */
#include "adnet/AdNetworkSettings.h"

#include <fstream>
#include <sstream>

namespace adnet {

namespace {

using Json = nlohmann::json;

// The fallback is used only when the key is absent, so an explicit null for a number or string
// throws. A JSON value that is not an object has no keys to find and yields the fallback too.
template <class T>
T Get(const Json& obj, const char* key, T fallback) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  try {
    return it->get<T>();
  } catch (const std::exception&) {
    throw AdNetworkSettingsError(std::string("ad network setting \"") + key + "\" has the wrong type");
  }
}

// The range test is negated so that NaN, which fails both comparisons, is refused as well. The
// bounds 0 and 1 pass.
void CheckRate(double rate, const std::string& what) {
  if (!(rate >= 0 && rate <= 1)) throw AdNetworkSettingsError(what + " must be between 0 and 1");
}

// Only lowercase passes: b0123456789abc is accepted, the same id with a capital letter is not.
bool WellFormedPlacement(const std::string& id) {
  if (id.size() != 14 || id[0] != 'b') return false;
  for (std::size_t i = 1; i < id.size(); ++i)
    if (!((id[i] >= '0' && id[i] <= '9') || (id[i] >= 'a' && id[i] <= 'f'))) return false;
  return true;
}

AdFormatSettings ReadFormat(const std::string& name, const Json& json) {
  if (!json.is_object()) throw AdNetworkSettingsError("format \"" + name + "\" must be an object");
  AdFormatSettings f;
  // Each default in f serves as its own fallback, so a format needs to list only what differs from
  // the struct.
  f.load_latency_ms = Get<std::int64_t>(json, "load_latency_ms", f.load_latency_ms);
  f.fill_rate = Get<double>(json, "fill_rate", f.fill_rate);
  f.failure_rate = Get<double>(json, "failure_rate", f.failure_rate);
  f.video_seconds = Get<double>(json, "video_seconds", f.video_seconds);
  f.close_delay_seconds = Get<double>(json, "close_delay_seconds", f.close_delay_seconds);
  f.revenue_min = Get<double>(json, "revenue_min", f.revenue_min);
  f.revenue_max = Get<double>(json, "revenue_max", f.revenue_max);
  CheckRate(f.fill_rate, name + ".fill_rate");
  CheckRate(f.failure_rate, name + ".failure_rate");
  if (f.load_latency_ms < 0 || f.video_seconds < 0 || f.close_delay_seconds < 0)
    throw AdNetworkSettingsError("format \"" + name + "\" has a negative time");
  // Checked after the defaults are in: a revenue_min of 0.02 without a revenue_max leaves the
  // maximum at 0 and is refused. Equal bounds pass.
  if (f.revenue_min < 0 || f.revenue_max < f.revenue_min)
    throw AdNetworkSettingsError("format \"" + name + "\" needs 0 <= revenue_min <= revenue_max");
  if (auto errors = json.find("errors"); errors != json.end()) {
    if (!errors->is_array()) throw AdNetworkSettingsError("format \"" + name + "\".errors must be a list");
    for (const Json& e : *errors) f.errors.push_back({Get<std::string>(e, "code", ""), Get<std::string>(e, "message", "")});
  }
  if (f.failure_rate > 0 && f.errors.empty())
    throw AdNetworkSettingsError("format \"" + name + "\" fails without an error code to report");
  return f;
}

}  // namespace

// Returns the first match, or null for an unknown id. The pointer goes into the placements vector,
// so it holds only until that vector changes.
const AdPlacement* AdNetworkSettings::FindPlacement(const std::string& id) const {
  for (const auto& p : placements)
    if (p.id == id) return &p;
  return nullptr;
}

const AdFormatSettings* AdNetworkSettings::FormatOf(const AdPlacement& placement) const {
  auto it = formats.find(placement.format);
  return it == formats.end() ? nullptr : &it->second;
}

// Adds to what out already holds: a format of the same name is overwritten, while placements are
// appended, so a second call on one object keeps the earlier placements.
void AdNetworkSettings::ReadFormats(const Json& json, AdNetworkSettings& out) {
  if (!json.is_object()) throw AdNetworkSettingsError("ad network settings must be an object");
  out.network_name = Get<std::string>(json, "network_name", out.network_name);
  out.currency = Get<std::string>(json, "currency", out.currency);
  out.load_ttl_seconds = Get<std::int64_t>(json, "load_ttl_seconds", out.load_ttl_seconds);
  out.seed = Get<std::uint64_t>(json, "seed", out.seed);
  if (auto formats = json.find("formats"); formats != json.end()) {
    if (!formats->is_object()) throw AdNetworkSettingsError("formats must be an object");
    for (const auto& [name, format] : formats->items()) {
      if (name.starts_with('_')) continue;  // a note for the reader
      out.formats[name] = ReadFormat(name, format);
    }
  }
  if (auto placements = json.find("placements"); placements != json.end()) {
    if (!placements->is_array()) throw AdNetworkSettingsError("placements must be a list");
    for (const Json& p : *placements) {
      AdPlacement placement{Get<std::string>(p, "id", ""), Get<std::string>(p, "format", ""),
                            Get<std::string>(p, "name", "")};
      // A missing id arrives here as an empty string and is refused, which makes the id mandatory.
      if (!WellFormedPlacement(placement.id))
        throw AdNetworkSettingsError("placement \"" + placement.id + "\" is not b + 13 hex digits");
      out.placements.push_back(std::move(placement));
    }
  }
  // Waits until both sections are read, so their order in the JSON does not matter and formats
  // that out held before the call count too.
  for (const auto& p : out.placements)
    if (!out.formats.contains(p.format))
      throw AdNetworkSettingsError("placement " + p.id + " names the unknown format \"" + p.format + "\"");
}

AdNetworkSettings AdNetworkSettings::Parse(const std::string& text) {
  // With exceptions switched off, malformed text gives a discarded value, which the next line
  // turns into this module's own error type.
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) throw AdNetworkSettingsError("ad network settings are not a JSON object");
  AdNetworkSettings settings;
  ReadFormats(json, settings);
  settings.listen = Get<std::string>(json, "listen", settings.listen);
  if (auto callback = json.find("callback"); callback != json.end()) {
    settings.callback_url = Get<std::string>(*callback, "url", "");
    settings.callback_secret = Get<std::string>(*callback, "secret", "");
    settings.callback_attempts = Get<int>(*callback, "attempts", settings.callback_attempts);
    settings.callback_retry_ms = Get<std::int64_t>(*callback, "retry_ms", settings.callback_retry_ms);
    settings.callback_timeout_ms = Get<std::int64_t>(*callback, "timeout_ms", settings.callback_timeout_ms);
  }
  // The secret's length matters only once a callback URL is set; without one, an empty secret is
  // accepted.
  if (!settings.callback_url.empty() && settings.callback_secret.size() < 16)
    throw AdNetworkSettingsError("callback.secret must have at least 16 characters");
  return settings;
}

AdNetworkSettings AdNetworkSettings::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AdNetworkSettingsError("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

}  // namespace adnet
