#pragma once
// Packaged resources, addressed by resource path without extension
// ("UI/Dialog/DialogStore" -> <root>/UI/Dialog/DialogStore.json). The root is the
// SNACK_ASSETS environment setting, or the folder configured at build time.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Assets {
 public:
  static std::filesystem::path Root();
  static void SetRoot(std::filesystem::path root);

  // True for a resource path that stays inside the root: relative, '/'-separated, no empty,
  // "." or ".." segments, no backslashes or control characters.
  static bool IsValidResourcePath(std::string_view resourcePath);

  // The first existing file <root>/<path><ext> for the given extensions, in order.
  static std::optional<std::filesystem::path> Find(std::string_view resourcePath,
                                                   std::initializer_list<std::string_view> extensions);

  // The text of a text asset (.json, then .txt), or nothing when there is none.
  static std::optional<std::string> LoadText(std::string_view resourcePath);

  static std::optional<std::string> ReadFile(const std::filesystem::path& file);
};

}  // namespace engine
