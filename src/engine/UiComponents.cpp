// Template fields of the UI data components.
#include "engine/UiComponents.h"

#include "engine/UiJson.h"

namespace engine {

using namespace uijson;

// A key that is absent keeps the value the field already holds, so the component's initial values
// serve as the template defaults.
void Image::LoadFromJson(const nlohmann::json& j) {
  ReadString(j, "sprite", spritePath);
  ReadColor(j, "color", color);
  ReadFloat(j, "fillAmount", fillAmount);
  ReadBool(j, "raycastTarget", raycastTarget);
  ReadBool(j, "preserveAspect", preserveAspect);
  std::string t;
  // The names match by exact case. Any other string, a misspelling included, gives Simple, while a
  // missing key leaves the type unchanged.
  if (ReadString(j, "imageType", t)) type = t == "Filled" ? Type::Filled : t == "Sliced" ? Type::Sliced : Type::Simple;
  // Tests the field, not the result of the read, so a path set before this call is loaded even
  // when the JSON has no "sprite". An empty path leaves the current sprite in place.
  if (!spritePath.empty()) sprite = Sprite::Load(spritePath);
}

void SpriteRenderer::LoadFromJson(const nlohmann::json& j) {
  ReadString(j, "sprite", spritePath);
  ReadColor(j, "color", color);
  ReadString(j, "sortingLayer", sortingLayerName);
  ReadInt(j, "sortingOrder", sortingOrder);
  ReadBool(j, "flipX", flipX);
  ReadFloat(j, "pixelsPerUnit", pixelsPerUnit);
  if (!spritePath.empty()) sprite = Sprite::Load(spritePath);
}

void Text::LoadFromJson(const nlohmann::json& j) {
  ReadString(j, "text", text);
  ReadInt(j, "fontSize", fontSize);
  ReadColor(j, "color", color);
  ReadBool(j, "richText", richText);
  ReadBool(j, "bold", bold);
  ReadBool(j, "raycastTarget", raycastTarget);
  ReadColor(j, "outline", outlineColor);
  std::string a;
  if (ReadString(j, "alignment", a)) {
    static constexpr const char* kNames[] = {"UpperLeft", "UpperCenter", "UpperRight",
                                             "MiddleLeft", "MiddleCenter", "MiddleRight",
                                             "LowerLeft", "LowerCenter", "LowerRight"};
    // The index is cast straight to TextAnchor, so the order of kNames must follow the enum's
    // values: "MiddleCenter" is entry 4 and becomes TextAnchor 4. An unknown name matches nothing
    // and keeps the current alignment.
    for (int i = 0; i < 9; ++i)
      if (a == kNames[i]) alignment = static_cast<TextAnchor>(i);
  }
}

void Canvas::LoadFromJson(const nlohmann::json& j) {
  ReadBool(j, "overrideSorting", overrideSorting);
  ReadInt(j, "sortingOrder", sortingOrder);
  ReadString(j, "sortingLayer", sortingLayerName);
}

void CanvasGroup::LoadFromJson(const nlohmann::json& j) {
  ReadFloat(j, "alpha", alpha);
  ReadBool(j, "interactable", interactable);
  ReadBool(j, "blocksRaycasts", blocksRaycasts);
}

void Button::LoadFromJson(const nlohmann::json& j) { ReadBool(j, "interactable", interactable); }

void Toggle::LoadFromJson(const nlohmann::json& j) {
  ReadBool(j, "isOn", isOn);
  ReadBool(j, "interactable", interactable);
}

void Slider::LoadFromJson(const nlohmann::json& j) {
  // Both limits are read before the value, because the value is clamped against them.
  ReadFloat(j, "minValue", minValue);
  ReadFloat(j, "maxValue", maxValue);
  ReadBool(j, "interactable", interactable);
  float v = value_;
  // std::clamp needs an upper bound no lower than the lower one, hence the max: with minValue 5
  // and maxValue 2 the range becomes 5 to 5 and the value is 5.
  if (ReadFloat(j, "value", v)) value_ = std::clamp(v, minValue, std::max(minValue, maxValue));
}

}  // namespace engine
