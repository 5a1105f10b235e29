// The preference store's file: whatever the file holds, opening it never crashes; a file
// that cannot be read is moved aside and the store starts empty and writable.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("snack-fuzz-preferences-" + std::to_string(::getpid()));
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return path;
  }();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto file = folder / engine::Preferences::kFileName;
  std::ofstream(file, std::ios::binary) << std::string_view(reinterpret_cast<const char*>(data), size);
  engine::Preferences store(file);
  (void)store.GetInt("k");
  (void)store.GetFloat("k");
  (void)store.GetString("k");
  if (!store.SetInt("fuzz_written", 1) || store.GetInt("fuzz_written") != 1) std::abort();
  engine::Preferences reopened(file);
  if (reopened.GetInt("fuzz_written") != 1) std::abort();
  return 0;
}
