#pragma once
// Easing curves of the tweens: map the linear progress t in [0, 1] to the eased progress.

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack,
  OutBounce,
  OutElastic,
};

float EaseValue(Ease ease, float t);
// The ease named in a template ("Linear", "OutQuad", "InOutSine", ...), case-insensitive.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
