/*
 * Keeps typed values in an in-memory map and mirrors the whole map to one JSON file. The
 * constructor loads the file once through Parse; from then on reads look only at the map, while a
 * change edits the map first and then has Persist serialise and rewrite everything. The
 * process-wide store and the folder override are function-local statics behind one mutex, and a
 * new folder reaches an already opened shared store only after ResetShared.
 */
#include "base/FloatText.h"
#include "engine/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/Log.h"

namespace engine {
namespace {

// On disk: {"version": 1, "values": {"<key>": {"int": 5} | {"float": "0.1"} | {"text": "..."}}}
// Floats are kept as their shortest exact decimal text, so every value (NaN and infinities
// included) reads back bit for bit.
constexpr int kFormatVersion = 1;

// Guards the folder override and the shared store pointer, not the values inside a store. It is
// not recursive, so a function holding it must not call another that locks it.
std::mutex& SharedMutex() {
  static std::mutex mutex;
  return mutex;
}

std::filesystem::path& FolderOverride() {
  static std::filesystem::path folder;
  return folder;
}

std::unique_ptr<Preferences>& SharedStore() {
  static std::unique_ptr<Preferences> store;
  return store;
}

std::string FloatText(float value) { return base::ShortestFloatText(value); }

std::optional<float> ParseFloat(const std::string& text) {
  float value = 0.0f;
  if (!base::ParseWholeFloat(text, value)) return std::nullopt;
  return value;
}

// Unsigned numbers are tested first because the parser keeps non-negative integers as uint64_t:
// read straight as int64_t, 18446744073709551615 would become -1 and pass the range check. A
// number written as 5.0 is a float to the parser and is refused.
bool FitsInt32(const nlohmann::json& raw) {
  if (raw.is_number_unsigned()) return raw.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
  if (!raw.is_number_integer()) return false;
  const int64_t value = raw.get<int64_t>();
  return value >= INT32_MIN && value <= INT32_MAX;
}

std::string ErrnoText() { return std::strerror(errno); }

// Writes all of `data` to `fd`, retrying short writes and interrupted calls.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    // A call may take only part of the data: if it accepts 60 of 100 bytes, the next one starts at
    // byte 60 with 40 left.
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// A rename is a change to the directory, so flushing the file alone does not make the new name
// survive a power loss.
bool SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : mFile(std::move(file)) { Load(); }

std::filesystem::path Preferences::UserDataFolder() {
  {
    std::lock_guard lock(SharedMutex());
    if (!FolderOverride().empty()) return FolderOverride();
  }
  // A relative XDG_DATA_HOME is ignored in favour of HOME; /data gives /data/snackstreet.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    return std::filesystem::path(xdg) / "snackstreet";
  }
  const char* home = std::getenv("HOME");
  const std::filesystem::path base = (home != nullptr && *home != '\0') ? home : ".";
  return base / ".local" / "share" / "snackstreet";
}

void Preferences::SetUserDataFolder(std::filesystem::path folder) {
  std::lock_guard lock(SharedMutex());
  FolderOverride() = std::move(folder);
}

Preferences& Preferences::Shared() {
  // Resolved before locking, since UserDataFolder takes the same mutex and would deadlock under
  // it.
  const auto folder = UserDataFolder();
  std::lock_guard lock(SharedMutex());
  if (!SharedStore()) SharedStore() = std::make_unique<Preferences>(folder / kFileName);
  return *SharedStore();
}

// References handed out by Shared() dangle after this, so callers must fetch the store again.
void Preferences::ResetShared() {
  std::lock_guard lock(SharedMutex());
  SharedStore().reset();
}

bool Preferences::HasKey(std::string_view key) const { return mValues.find(key) != mValues.end(); }

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
  const auto it = mValues.find(key);
  if (it == mValues.end()) return defaultValue;
  // Kinds are not converted: a key written with SetFloat(2.0) answers the default here.
  const auto* value = std::get_if<int32_t>(&it->second);
  return value ? *value : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  const auto it = mValues.find(key);
  if (it == mValues.end()) return defaultValue;
  const auto* value = std::get_if<float>(&it->second);
  return value ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = mValues.find(key);
  if (it == mValues.end()) return std::string(defaultValue);
  const auto* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(defaultValue);
}

bool Preferences::SetInt(std::string_view key, int32_t value) { return Set(key, value); }
bool Preferences::SetFloat(std::string_view key, float value) { return Set(key, value); }
bool Preferences::SetString(std::string_view key, std::string_view value) {
  return Set(key, std::string(value));
}

// Overwriting may change the kind too, so a text can become an integer. The file is rewritten even
// when the value is the same.
bool Preferences::Set(std::string_view key, Value value) {
  const auto it = mValues.find(key);
  if (it == mValues.end()) {
    mValues.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  return Persist();
}

bool Preferences::DeleteKey(std::string_view key) {
  const auto it = mValues.find(key);
  // An absent key counts as deleted: nothing is written and Changes() is not raised.
  if (it == mValues.end()) return true;
  mValues.erase(it);
  return Persist();
}

bool Preferences::DeleteAll() {
  mValues.clear();
  return Persist();
}

// The map iterates in key order and ordered_json keeps insertion order, so equal contents give
// identical text. Just one of the three tests matches per entry, which yields the single member
// that Parse demands.
std::string Preferences::Serialise() const {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& [key, value] : mValues) {
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    if (const auto* i = std::get_if<int32_t>(&value)) entry["int"] = *i;
    if (const auto* f = std::get_if<float>(&value)) entry["float"] = FloatText(*f);
    if (const auto* s = std::get_if<std::string>(&value)) entry["text"] = *s;
    values[key] = std::move(entry);
  }
  nlohmann::ordered_json document = {{"version", kFormatVersion}, {"values", std::move(values)}};
  // Texts that are not valid UTF-8 are stored with replacement characters rather than
  // making the whole store unwritable.
  return document.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::optional<std::map<std::string, Preferences::Value, std::less<>>> Preferences::Parse(
    const std::string& text, std::string& problem) {
  const auto document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    problem = "not valid JSON";
    return std::nullopt;
  }
  // The contains test must come before the subscript: on a const document, [] with a missing key
  // is undefined behaviour.
  if (!document.is_object() || !document.contains("values") || !document["values"].is_object()) {
    problem = "no \"values\" object";
    return std::nullopt;
  }
  std::map<std::string, Value, std::less<>> values;
  for (const auto& [key, entry] : document["values"].items()) {
    // One bad entry rejects the whole store; no partial map is returned.
    if (!entry.is_object() || entry.size() != 1) {
      problem = "entry \"" + key + "\" is malformed";
      return std::nullopt;
    }
    const std::string& kind = entry.begin().key();
    const nlohmann::json& raw = entry.begin().value();
    if (kind == "int" && FitsInt32(raw)) {
      values.emplace(key, static_cast<int32_t>(raw.get<int64_t>()));
    } else if (kind == "float" && raw.is_string() && ParseFloat(raw.get<std::string>())) {
      values.emplace(key, *ParseFloat(raw.get<std::string>()));
    } else if (kind == "text" && raw.is_string()) {
      values.emplace(key, raw.get<std::string>());
    } else {
      problem = "entry \"" + key + "\" is malformed";
      return std::nullopt;
    }
  }
  return values;
}

void Preferences::Load() {
  Changed();
  std::error_code ec;
  // A temporary file left by a write that was cut short never replaced the store.
  std::filesystem::remove(mFile.string() + ".tmp", ec);
  // A missing file is a normal first start: the map stays empty and no warning is logged.
  if (!std::filesystem::exists(mFile, ec)) return;
  std::ifstream in(mFile, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  // A zero-length file gets past this test, because the empty insertion marks buffer as failed and
  // not in; Parse then refuses the empty text.
  if (!in) {
    MoveAside("it cannot be read");
    return;
  }
  std::string problem;
  auto values = Parse(buffer.str(), problem);
  if (!values) {
    MoveAside(problem);
    return;
  }
  mValues = std::move(*values);
}

void Preferences::MoveAside(const std::string& reason) {
  const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  const std::filesystem::path aside = mFile.string() + ".broken-" + std::to_string(stamp);
  std::error_code ec;
  std::filesystem::rename(mFile, aside, ec);
  Log::Warning(
      "Preferences: the store " + mFile.string() + " is unusable (" + reason + "); " +
      (ec ? "could not move it aside (" + ec.message() + ")" : "moved it to " + aside.string()) +
      " and starting from defaults");
}

bool Preferences::Persist() {
  // Counted before touching the disk, since the map has already changed even if saving fails.
  Changed();
  // A bare file name has an empty parent path, which could be neither created nor opened.
  const std::filesystem::path folder = mFile.parent_path().empty() ? "." : mFile.parent_path();
  const std::filesystem::path temp = mFile.string() + ".tmp";
  auto fail = [&](const std::string& what) {
    Log::Warning("Preferences: could not save " + mFile.string() + ": " + what);
    return false;
  };
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return fail("cannot create the folder (" + ec.message() + ")");

  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fail("cannot open " + temp.string() + " (" + ErrnoText() + ")");
  // The data must be on disk before the rename, or a crash could leave the store's name on an
  // incomplete file.
  const bool written = WriteAll(fd, Serialise()) && ::fsync(fd) == 0;
  // Saved now because close and remove below may overwrite errno.
  const std::string writeError = written ? "" : ErrnoText();
  if (::close(fd) != 0 || !written) {
    std::filesystem::remove(temp, ec);
    return fail("cannot write " + temp.string() + " (" + writeError + ")");
  }
  if (::rename(temp.c_str(), mFile.c_str()) != 0) {
    const std::string error = ErrnoText();
    std::filesystem::remove(temp, ec);
    return fail("cannot replace the store (" + error + ")");
  }
  // The new store is already in place here, so false means only that the rename is not confirmed
  // durable.
  if (!SyncFolder(folder)) return fail("cannot flush the folder (" + ErrnoText() + ")");
  return true;
}

}  // namespace engine
