/*
 * Records product events and user-property changes as JSON lines and keeps a local user profile.
 * Track lays an event's own properties over the super properties and Write adds the type, time and
 * ids; first-occurrence and automatic events take the same path. The user-property methods load
 * the stored profile, change it, save it and then write a line. Account id and super properties
 * live in memory, so they must be set again in each run.
 */
#include "analytics/DesktopProductAnalytics.h"

#include <random>

#include <fmt/format.h>

#include "base/JsonDump.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

constexpr const char* kDistinctIdKey = "distinct_id";
constexpr const char* kFirstEventsKey = "first_events";
constexpr const char* kProfileKey = "user_properties";

// A new install's id: 32 hex digits, drawn once and kept in the profile file.
std::string NewDistinctId() {
  std::random_device device;
  std::string id;
  // The padding keeps leading zeros: a draw of 255 becomes 000000ff, so four 32-bit draws fill
  // exactly 32 digits.
  for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", device());
  return id;
}

// The device's local time from the game's clock (virtual in headless runs and tests).
std::string Now() {
  const base::DateTime now = engine::Engine::TryCurrent() ? engine::Engine::Current().clock().LocalNow()
                                                          : base::DateTime::Now();
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}", now.Year(), now.Month(), now.Day(), now.Hour(),
                     now.Minute(), now.Second(), now.Millisecond());
}

// Broken text and any JSON other than an object become an empty object, so callers can look up and
// add keys without checking.
IProductAnalytics::Properties ParseObject(const std::string& text) {
  auto value = IProductAnalytics::Properties::parse(text, nullptr, false);
  return value.is_object() ? value : IProductAnalytics::Properties::object();
}

}  // namespace

DesktopProductAnalytics::DesktopProductAnalytics(const std::filesystem::path& folder, std::string deviceId)
    : mEvents(folder / kEventsFile), mStore(folder / kProfileFile), mDeviceId(std::move(deviceId)) {
  mDistinctId = mStore.GetString(kDistinctIdKey);
  if (mDistinctId.empty()) {
    mDistinctId = NewDistinctId();
    mStore.SetString(kDistinctIdKey, mDistinctId);
  }
  // The names are stored as a JSON array; other text leaves the set empty, and entries that are
  // not strings are skipped.
  const auto sent = Properties::parse(mStore.GetString(kFirstEventsKey, "[]"), nullptr, false);
  if (sent.is_array())
    for (const auto& name : sent)
      if (name.is_string()) mFirstSent.insert(name.get<std::string>());
}

void DesktopProductAnalytics::Write(const char* type, std::string_view event, const Properties& properties) {
  Properties line = Properties::object();
  line["type"] = type;
  if (!event.empty()) line["event"] = event;
  line["time"] = Now();
  line["distinct_id"] = mDistinctId;
  if (!mAccountId.empty()) line["account_id"] = mAccountId;
  line["properties"] = properties.is_object() ? properties : Properties::object();
  mEvents.Record(line);
}

void DesktopProductAnalytics::Track(std::string_view event, const Properties& properties) {
  // The super properties first, in their order; an event's own property of the same name wins.
  Properties merged = mSuper;
  if (properties.is_object())
    for (const auto& [key, value] : properties.items()) merged[key] = value;
  Write("track", event, merged);
}

void DesktopProductAnalytics::TrackFirst(std::string_view event, const Properties& properties) {
  if (mFirstSent.count(event)) return;
  // The name is saved before the event is written, so a run ending between the two loses the event
  // rather than sending it twice.
  mFirstSent.insert(std::string(event));
  Properties names = Properties::array();
  for (const auto& name : mFirstSent) names.push_back(name);
  mStore.SetString(kFirstEventsKey, base::JsonDump(names));
  Track(event, properties);
}

IProductAnalytics::Properties DesktopProductAnalytics::Profile() const {
  return ParseObject(mStore.GetString(kProfileKey, "{}"));
}

void DesktopProductAnalytics::SaveProfile(const Properties& profile) { mStore.SetString(kProfileKey, base::JsonDump(profile)); }

// Merges key by key: stored properties that are not named here stay as they are.
void DesktopProductAnalytics::UserSet(const Properties& properties) {
  if (!properties.is_object()) return;
  Properties profile = Profile();
  for (const auto& [key, value] : properties.items()) profile[key] = value;
  SaveProfile(profile);
  Write("user_set", {}, properties);
}

// The profile keeps a value it already holds, but the line lists everything requested: with
// campaign "a" stored, a call with "b" leaves "a" in the profile and still records "b".
void DesktopProductAnalytics::UserSetOnce(const Properties& properties) {
  if (!properties.is_object()) return;
  Properties profile = Profile();
  for (const auto& [key, value] : properties.items())
    if (!profile.contains(key)) profile[key] = value;
  SaveProfile(profile);
  Write("user_setOnce", {}, properties);
}

void DesktopProductAnalytics::UserAdd(const Properties& amounts) {
  if (!amounts.is_object()) return;
  Properties profile = Profile();
  Properties applied = Properties::object();
  for (const auto& [key, amount] : amounts.items()) {
    if (!amount.is_number()) {
      engine::Log::Warning("analytics: user_add " + key + " is not a number");
      continue;
    }
    // A refused entry skips only itself: it changes nothing in the profile and does not reach
    // `applied`, while the other amounts still count.
    const auto it = profile.find(key);
    if (it != profile.end() && !it->is_number()) {
      engine::Log::Warning("analytics: user_add " + key + " onto a property that is not a number");
      continue;
    }
    // Whole amounts stay whole; a fraction on either side makes the sum a double.
    if (it == profile.end()) {
      // An absent property starts at the amount itself. Otherwise 2 plus 3 stores the integer 5,
      // and 2 plus 0.5 stores 2.5.
      profile[key] = amount;
    } else if (it->is_number_integer() && amount.is_number_integer()) {
      *it = it->get<int64_t>() + amount.get<int64_t>();
    } else {
      *it = it->get<double>() + amount.get<double>();
    }
    applied[key] = amount;
  }
  SaveProfile(profile);
  // Only the accepted amounts are recorded; if all were refused, no line is written.
  if (!applied.empty()) Write("user_add", {}, applied);
}

void DesktopProductAnalytics::Login(std::string_view accountId) {
  // Set before the write, so the login line already carries the new account id.
  mAccountId = std::string(accountId);
  Write("login", {}, Properties::object());
}

void DesktopProductAnalytics::EnableAutoTrack() {
  if (mAutoTrack) return;
  mAutoTrack = true;
  // Recorded before the engine is looked up, so a start without an engine still has its app_start,
  // though no pause or quit events follow.
  Track(kAppStart, Properties::object());
  engine::Engine* engine = engine::Engine::TryCurrent();
  if (!engine) return;
  // The engine outlives no service: a listener of a service that is gone does nothing.
  std::weak_ptr<DesktopProductAnalytics> self = weak_from_this();
  // The weak pointer is empty unless a shared_ptr owns this service; without such an owner neither
  // listener records anything.
  engine->onApplicationPause.AddListener([self](bool paused) {
    if (auto s = self.lock()) s->Track(paused ? kAppEnd : kAppStart, Properties::object());
  });
  engine->onApplicationQuit.AddListener([self] {
    if (auto s = self.lock()) s->Track(kAppEnd, Properties::object());
  });
}
