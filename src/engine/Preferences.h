#pragma once
// The engine's key-value preference store: text keys mapping to a 32-bit integer, a 32-bit
// float or a text, kept in one file in the user data folder.
//
// Every write is durable and atomic before it returns: the whole store is written to a
// temporary file in the same folder, flushed to disk, renamed over the store file, and the
// folder is flushed. A crash or kill at any moment leaves either the old or the new store.
// A store file that cannot be read is moved aside (logged as a warning) and the store starts
// empty, so every read answers its default.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Preferences {
 public:
  static constexpr std::string_view kFileName = "preferences.json";

  // Opens (or starts) the store kept in `file`.
  explicit Preferences(std::filesystem::path file);

  // $XDG_DATA_HOME/snackstreet, else $HOME/.local/share/snackstreet, unless overridden.
  static std::filesystem::path UserDataFolder();
  // Replaces the user data folder (a setting or a test); empty restores the default.
  static void SetUserDataFolder(std::filesystem::path folder);

  // The process-wide store in the user data folder, opened on first use.
  static Preferences& Shared();
  // Drops the process-wide store; the next Shared() opens the file in the current folder.
  static void ResetShared();

  const std::filesystem::path& File() const { return mFile; }

  bool HasKey(std::string_view key) const;

  // Reads answer the default when the key is absent or holds another kind of value.
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  // Writes answer whether the change reached the disk. On failure the change still holds in
  // memory for this run and a warning is logged.
  bool SetInt(std::string_view key, int32_t value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Counts every change of any store of the process (a write, a deletion, a store opened):
  // a reader that keeps what it made of a stored value need not read it again while this
  // stays the same.
  static uint64_t Changes() { return sChanges.load(std::memory_order_relaxed); }

 private:
  using Value = std::variant<int32_t, float, std::string>;

  bool Set(std::string_view key, Value value);
  void Load();
  void MoveAside(const std::string& reason);
  bool Persist();
  std::string Serialise() const;
  static std::optional<std::map<std::string, Value, std::less<>>> Parse(const std::string& text,
                                                                        std::string& problem);

  static void Changed() { sChanges.fetch_add(1, std::memory_order_relaxed); }
  static inline std::atomic<uint64_t> sChanges{1};

  std::filesystem::path mFile;
  std::map<std::string, Value, std::less<>> mValues;
};

}  // namespace engine
