/*
 * Turns a resource path such as "UI/Main" into a file under the asset root and reads it as text.
 * Find checks the path before it touches the disk, then probes the extensions in the order given,
 * and LoadText passes its hit to ReadFile. The root override is shared state, read and written
 * under one mutex.
 */
#include "engine/Assets.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#ifndef SNACK_DEFAULT_ASSETS_DIR
#define SNACK_DEFAULT_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {

std::mutex& RootMutex() {
  static std::mutex mutex;
  return mutex;
}

std::filesystem::path& RootOverride() {
  static std::filesystem::path root;
  return root;
}

}  // namespace

// An override set with SetRoot wins over the environment, which wins over the built-in folder. An
// empty override counts as none.
std::filesystem::path Assets::Root() {
  {
    std::lock_guard lock(RootMutex());
    if (!RootOverride().empty()) return RootOverride();
  }
  if (const char* env = std::getenv("SNACK_ASSETS"); env != nullptr && *env != '\0') return env;
  return SNACK_DEFAULT_ASSETS_DIR;
}

void Assets::SetRoot(std::filesystem::path root) {
  std::lock_guard lock(RootMutex());
  RootOverride() = std::move(root);
}

bool Assets::IsValidResourcePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  size_t start = 0;
  // With <= a trailing '/' yields one last empty segment: for "UI/", start becomes 3, equal to the
  // size, and the path is refused.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (unsigned char c : segment) {
      if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
    }
    start = end + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Assets::Find(std::string_view resourcePath,
                                                  std::initializer_list<std::string_view> extensions) {
  if (!IsValidResourcePath(resourcePath)) return std::nullopt;
  const auto root = Root();
  for (auto ext : extensions) {
    std::filesystem::path file = root / (std::string(resourcePath) + std::string(ext));
    std::error_code ec;
    // The error_code overload returns false on a failed lookup instead of throwing, so the next
    // extension is still tried.
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

std::optional<std::string> Assets::LoadText(std::string_view resourcePath) {
  auto file = Find(resourcePath, {".json", ".txt"});
  if (!file) return std::nullopt;
  return ReadFile(*file);
}

std::optional<std::string> Assets::ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

}  // namespace engine
