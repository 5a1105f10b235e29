/*
 * Keeps a desktop's device identifiers the same between starts by storing three random strings as
 * JSON. LoadOrCreate returns the stored set when it is complete; otherwise it draws a new one and
 * saves it. A failed save is logged and the new ids are still returned, but the next start may
 * then draw different ones.
 */
#include "host/DesktopDeviceIds.h"

#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace {

std::string RandomHex(std::size_t digits) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device device;
  std::string out;
  out.reserve(digits);
  // The mask keeps the low four bits: a draw ending in binary 1010 gives index 10, the digit a.
  for (std::size_t i = 0; i < digits; ++i) out += kHex[device() & 15u];
  return out;
}

bool Valid(const DesktopDeviceIds& ids) {
  return !ids.deviceId.empty() && !ids.androidId.empty() && !ids.udd.empty();
}

}  // namespace

DesktopDeviceIds DesktopDeviceIds::LoadOrCreate(const std::filesystem::path& folder) {
  const auto file = folder / kFileName;
  DesktopDeviceIds ids;
  if (std::ifstream in(file); in) {
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed text gives a value that is not an object, so the ids stay
    // empty and new ones are drawn.
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_object()) {
      ids.deviceId = json.value("device_id", "");
      ids.androidId = json.value("android_id", "");
      ids.udd = json.value("udd", "");
    }
    // One empty id rejects the whole set, so old and new ids are not mixed.
    if (Valid(ids)) return ids;
    engine::Log::Warning("host: device id file unreadable, drawing new ids");
  }
  ids.deviceId = "desktop-" + RandomHex(32);
  ids.androidId = RandomHex(16);
  ids.udd = RandomHex(32);

  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Written under another name and renamed once complete, so a write that fails halfway never
  // appears as the real file. The inner block closes the stream before the rename.
  const auto temporary = folder / (std::string(kFileName) + ".tmp");
  {
    std::ofstream out(temporary, std::ios::trunc | std::ios::binary);
    out << nlohmann::json{{"device_id", ids.deviceId}, {"android_id", ids.androidId}, {"udd", ids.udd}}.dump();
    out.flush();
    if (!out) {
      engine::Log::Warning("host: cannot write " + temporary.string());
      return ids;
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error) engine::Log::Warning("host: cannot keep " + file.string());
  return ids;
}
