/*
 * Hit test and template loading for a clickable rectangle that follows its node's position and
 * scale.
 */
#include "engine/TapArea.h"

#include <cmath>

#include "engine/UiJson.h"

namespace engine {

bool TapArea::Contains(base::Vec3 worldPoint) const {
  if (!node()) return false;
  const base::Vec3 scale = node()->lossyScale();
  const base::Vec3 centre = node()->position() + base::Vec3(offset.x * scale.x, offset.y * scale.y, 0);
  // A mirrored node has a negative scale, so the half extents take absolute values. Points on the
  // edge count as inside.
  const float halfW = std::abs(size.x * scale.x) / 2, halfH = std::abs(size.y * scale.y) / 2;
  return std::abs(worldPoint.x - centre.x) <= halfW && std::abs(worldPoint.y - centre.y) <= halfH;
}

void TapArea::LoadFromJson(const nlohmann::json& j) {
  uijson::ReadVec2(j, "size", size);
  uijson::ReadVec2(j, "offset", offset);
}

}  // namespace engine
