#pragma once
// Facing direction of a walker; the value is also the number of its animation ("animation" + n).

enum class AIState : int {
  LeftBottom = 1,
  RightBottom = 2,
  LeftBottomStop = 3,
  RightBottomStop = 4,
  LeftTop = 5,
  RightTop = 6,
  LeftTopStop = 7,
  RightTopStop = 8,
};
