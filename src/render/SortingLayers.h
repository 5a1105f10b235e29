#pragma once
// The sorting layers the game draws with, bottom to top:
//   "Default" (0) < "Street" (1) < "UI" (2).
// Within a layer, a higher sorting order draws above a lower one. A name not in the list
// draws with "Default". The street (world sprites) always draws below the UI canvases; the
// layers order the sprites among themselves and the canvases among themselves.

#include <string_view>

namespace render {

class SortingLayers {
 public:
  static int Rank(std::string_view name) {
    if (name == "Street") return 1;
    if (name == "UI") return 2;
    return 0;
  }
};

}  // namespace render
