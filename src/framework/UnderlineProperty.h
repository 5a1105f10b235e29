#pragma once
// The underline of one laid-out line of a text: colour, where it sits (x of the line's
// first character, below the line), its size and the pivot that matches the alignment.

#include "base/Color.h"
#include "base/Vec3.h"

class UnderlineProperty {
 public:
  base::Color color;
  base::Vec3 position;
  float width = 0;
  float height = 0;
  base::Vec2 privot;
};
