#pragma once
// Finds the CJK font the texts are drawn with: the SNACK_FONT setting (environment) when it
// names an existing file, else the file fontconfig matches for "WenQuanYi Micro Hei"
// (fonts-wqy-microhei), else that package's usual path. Empty when none exists.

#include <filesystem>

namespace render {

class FontLocator {
 public:
  static constexpr const char* kFamily = "WenQuanYi Micro Hei";
  static std::filesystem::path Find();
  // What fontconfig answers for the family; empty when fc-match is missing or fails.
  static std::filesystem::path AskFontconfig();
};

}  // namespace render
