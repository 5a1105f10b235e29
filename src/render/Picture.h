#pragma once
// A decoded picture as a painter draws it: a sprite or a rendered text, in whatever form the
// painter's backend keeps it (a surface and its texture, an image of the page).

namespace render {

class Picture {
 public:
  virtual ~Picture() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

}  // namespace render
