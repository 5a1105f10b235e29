/*
 * Looks for a font file in order of preference: the SNACK_FONT setting, fontconfig's match, then a
 * fixed path. A candidate that isn't a regular file is passed over, and an empty path means none
 * was found.
 */
#include "render/FontLocator.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace render {
namespace {

// The error code overload reports an unreadable path as false instead of throwing.
bool IsFile(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

}  // namespace

std::filesystem::path FontLocator::AskFontconfig() {
  // A fixed command line: nothing from outside reaches the shell.
  FILE* pipe = popen("fc-match -f '%{file}' 'WenQuanYi Micro Hei' 2>/dev/null", "r");
  if (!pipe) return {};
  std::string out;
  char buffer[512];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // Closing also yields the exit status; a failed command's output is dropped.
  if (pclose(pipe) != 0) return {};
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

std::filesystem::path FontLocator::Find() {
  if (const char* setting = std::getenv("SNACK_FONT"); setting && IsFile(setting)) return setting;
  if (auto matched = AskFontconfig(); IsFile(matched)) return matched;
  const std::filesystem::path packaged = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  return IsFile(packaged) ? packaged : std::filesystem::path();
}

}  // namespace render
