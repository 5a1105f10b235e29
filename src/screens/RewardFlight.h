#pragma once
// A reward flight of the main panel: seven icons of one template, taken from the object
// pool, fly from a start point to a target and go back to the pool on arrival. The first
// icon is named after the reward and placed under the street's container; the six others
// keep their pool name and stay at the scene root. Icon j takes 1 + 0.1 j seconds, so the
// icons arrive one after another; `onArrive` is told each icon's index as it lands.

#include <functional>
#include <string>

#include "base/Vec3.h"

namespace engine {
class Node;
}

class RewardFlight {
 public:
  static constexpr int kIconCount = 7;
  static constexpr double kFirstDuration = 1.0;
  static constexpr double kStepDuration = 0.1;
  // Icons land a little to the right of the counter's icon.
  static constexpr base::Vec3 kTargetOffset{0.2f, 0, 0};

  std::string templatePath;  // "Prefabs/Path/Reward"
  std::string poolTag;       // "Red"
  std::string firstName;     // "Reward_<amount>"
  base::Vec3 from;
  int sortingOrder = 150;
  engine::Node* firstParent = nullptr;  // null: the scene root
  // World point the icons fly to, read when they start.
  std::function<base::Vec3()> target;
  std::function<void(int index)> onArrive;

  // Starts the flight; false when the template cannot be loaded (nothing flies, nothing
  // arrives).
  bool Launch() const;

  // Draws the icon on the "UI" sorting layer at `order` (every sprite and canvas under it).
  static void SetDrawOrder(engine::Node* icon, int order);
};
