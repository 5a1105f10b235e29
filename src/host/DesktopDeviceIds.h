#pragma once
// The desktop host's device identifiers: drawn once at random and kept in the user data
// folder, so the same machine logs into the same account at every start.

#include <filesystem>
#include <string>

struct DesktopDeviceIds {
  static constexpr const char* kFileName = "host_device.json";

  std::string deviceId;   // the device's unique identifier (login)
  std::string androidId;  // 16 hex digits
  std::string udd;        // the device fingerprint

  // Reads the file in `folder`, or draws new ids and writes them (atomically) when it is
  // missing or unreadable.
  static DesktopDeviceIds LoadOrCreate(const std::filesystem::path& folder);
};
