// Downloaded pictures in the browser's storage are named by a 128-bit hash of their URL
// (the library's string hash of the URL and of the URL with its length, as 32 hex digits).
// The browser has no synchronous digest; the name only has to find the same picture again,
// and a build that hashes differently only downloads it once more.

#include <fmt/format.h>

#include <functional>
#include <string_view>

#include "net/client/PictureCacheName.h"

std::string PictureCacheName(const std::string& url) {
  const std::hash<std::string_view> hash;
  const uint64_t first = hash(url);
  const uint64_t second = hash(std::to_string(url.size()) + ":" + url);
  return fmt::format("{:016x}{:016x}", first, second);
}
