#pragma once
// The device secret the server issued at this device's first login, kept in the user data
// folder in a file only its owner may read or write. Later logins and the reset present it;
// without it the device id alone opens nothing.

#include <filesystem>
#include <optional>
#include <string>

class DeviceSecretStore {
 public:
  static constexpr const char* kFileName = "device_secret";

  explicit DeviceSecretStore(std::filesystem::path folder) : mFolder(std::move(folder)) {}

  // The kept secret; none when there is none (or the file cannot be read, which is logged).
  std::optional<std::string> Load() const;
  // Replaces the kept secret durably (temporary file with owner-only permissions, flushed,
  // renamed over the old one); false, logged, when it could not be written.
  bool Save(const std::string& secret) const;

  std::filesystem::path File() const { return mFolder / kFileName; }

 private:
  std::filesystem::path mFolder;
};
