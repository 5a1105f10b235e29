/*
 * Fills a camera's projection settings from the template fields of the same names.
 */
#include "engine/Camera.h"

#include "engine/UiJson.h"

namespace engine {

void Camera::LoadFromJson(const nlohmann::json& j) {
  uijson::ReadBool(j, "orthographic", orthographic);
  uijson::ReadFloat(j, "orthographicSize", orthographicSize);
}

}  // namespace engine
