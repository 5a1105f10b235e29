#pragma once
// A test user's avatar as a PNG file: a filled circle of the user's colour on white, written
// with uncompressed deflate blocks so no compression library is needed.

#include <cstdint>
#include <string>

namespace devwechat {

class AvatarPicture {
 public:
  // `color` is "#RRGGBB"; the picture is size x size pixels, RGBA.
  static std::string Png(const std::string& color, int size = 96);
};

}  // namespace devwechat
