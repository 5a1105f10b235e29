#pragma once
// A floating amount over the street: a template instantiated under the main panel's skin
// over a world point, its labels set, risen by some world units and then destroyed.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Vec3.h"

namespace engine {
class Node;
}

class FloatingText {
 public:
  std::string templatePath;  // "Prefabs/Path/RewardBg"
  std::string name;
  base::Vec3 at;             // world point it appears over
  // Child label name -> text.
  std::vector<std::pair<std::string, std::string>> labels;
  float rise = 0.5f;         // world units
  double duration = 0.6;
  std::optional<int> sortingOrder;  // drawn on the "UI" layer at this order when set

  // The instance, or null when the template cannot be made.
  engine::Node* Show(engine::Node* parent) const;
};
