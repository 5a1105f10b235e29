#pragma once
// How a dialog opens and closes: which tweens run on its skin (see DialogMgr).

enum class DialogShowStyle {
  Normal = 0,
  NormalAlpha = 1,
  CenterToBig = 2,
  CenterToBigAlpha = 3,
  SomeplaceToBig = 4,
  SomeplaceToBigAlpha = 5,
  CenterToBigRotate = 6,
  CenterToBigRotateAlpha = 7,
  FromTop = 8,
  FromTopAlpha = 9,
  FromDown = 10,
  FromDownAlpha = 11,
  FromLeft = 12,
  FromLeftAlpha = 13,
  FromRight = 14,
  FromRightAlpha = 15,
  FromTopRotate = 16,
  FromTopRotateAlpha = 17,
  FromDownRotate = 18,
  FromDownRotateAlpha = 19,
  FromLeftRotate = 20,
  FromLeftRotateAlpha = 21,
  FromRightRotate = 22,
  FromRightRotateAlpha = 23,
  Custom = 24,
};

inline constexpr int kDialogShowStyleCount = 25;
