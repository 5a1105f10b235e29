/*
 * Draws underlines as solid-colour image children of the text's node. Update asks the layout
 * source for the current layout and, when the first one arrives or the character count changes,
 * passes it through Underlines to Build. Underlines computes sizes and positions from the layout
 * alone, without touching the scene; Build replaces the children and applies the alignment. Start
 * must have found the text before Update does anything.
 */
#include "framework/TextLine.h"

#include <string>

#include "engine/Button.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using engine::TextAnchor;

namespace {

// Pivots run from 0 to 1 with y upwards, so the upper anchors have y 1 and the lower ones y 0.
base::Vec2 PivotOf(TextAnchor alignment) {
  switch (alignment) {
    case TextAnchor::UpperLeft: return {0, 1};
    case TextAnchor::UpperCenter: return {0.5f, 1};
    case TextAnchor::UpperRight: return {1, 1};
    case TextAnchor::MiddleLeft: return {0, 0.5f};
    case TextAnchor::MiddleCenter: return {0.5f, 0.5f};
    case TextAnchor::MiddleRight: return {1, 0.5f};
    case TextAnchor::LowerLeft: return {0, 0};
    case TextAnchor::LowerCenter: return {0.5f, 0};
    case TextAnchor::LowerRight: return {1, 0};
  }
  return {0.5f, 0.5f};
}

bool IsCentred(TextAnchor a) {
  return a == TextAnchor::UpperCenter || a == TextAnchor::MiddleCenter || a == TextAnchor::LowerCenter;
}
bool IsRightAligned(TextAnchor a) {
  return a == TextAnchor::UpperRight || a == TextAnchor::MiddleRight || a == TextAnchor::LowerRight;
}

}  // namespace

// Finds the end of a line by the caret's x falling back. With x values 0, 10, 20, 0, 10, start 0
// gives 20, because 20 is followed by 0; start 3 reaches the end of the list and gives 10. A start
// outside the list, or on its last entry, gives 0.
float TextLine::LineWidth(const std::vector<Layout::Character>& characters, int start) {
  const int count = static_cast<int>(characters.size());
  if (start < 0 || start >= count) return 0;
  const float startX = characters[start].x;
  for (int i = start; i + 1 < count; ++i) {
    if (characters[i].x > characters[i + 1].x) return characters[i].x - startX;
    if (i + 1 == count - 1) return characters[i + 1].x - startX;
  }
  return 0;
}

std::vector<UnderlineProperty> TextLine::Underlines(const engine::Text& label, const Layout& layout) {
  std::vector<UnderlineProperty> out;
  // A tenth of the font size, at least 1: size 40 gives 4 and size 8 gives 1.
  const float height = label.fontSize < 10 ? 1.0f : static_cast<float>(label.fontSize / 10);
  for (const auto& line : layout.lines) {
    UnderlineProperty u;
    u.color = label.color;
    u.height = height;
    u.width = LineWidth(layout.characters, line.startCharIdx);
    // A line whose start index is outside the character list still gets an entry, with zero width
    // and measured from the origin.
    const bool known = line.startCharIdx >= 0 && line.startCharIdx < static_cast<int>(layout.characters.size());
    const Layout::Character first = known ? layout.characters[line.startCharIdx] : Layout::Character{};
    u.position = {first.x, first.y - line.height, 0};
    u.privot = PivotOf(label.alignment);
    out.push_back(u);
  }
  return out;
}

void TextLine::Start() {
  text = node()->GetComponent<engine::Text>();
  auto* button = node()->AddComponent<engine::Button>();
  // The listener can outlive this component, so it holds a handle and checks it on each click.
  // clickEvent is read at click time and may be set after Start.
  engine::Handle<TextLine> self(this);
  button->onClick.AddListener([self] {
    if (self && self->clickEvent) self->clickEvent();
  });
}

// The copied pointers still refer to the original's components. Each is looked up through its node
// in the map; a text without a counterpart becomes null, and such an underline is dropped.
void TextLine::RemapReferences(const engine::NodeMap& map) {
  auto copyOf = [&](engine::Node* original) -> engine::Node* {
    auto it = original ? map.find(original) : map.end();
    return it == map.end() ? nullptr : it->second;
  };
  if (text) {
    engine::Node* n = copyOf(text->node());
    text = n ? n->GetComponent<engine::Text>() : nullptr;
  }
  std::vector<engine::Image*> copies;
  for (auto* image : lines)
    if (engine::Node* n = copyOf(image->node()))
      if (auto* copy = n->GetComponent<engine::Image>()) copies.push_back(copy);
  lines = std::move(copies);
}

void TextLine::Update(float) {
  if (!text || !layoutSource_) return;
  const Layout* layout = layoutSource_->LayoutOf(*text);
  if (!layout || layout->lines.empty()) return;
  const int count = static_cast<int>(layout->characters.size());
  // The flag lets the first layout build even if its count equals the initial 0.
  if (isInitUnderline && count == curCharacterCount) return;
  curCharacterCount = count;
  isInitUnderline = true;
  Build(Underlines(*text, *layout));
}

// Destroys every child of the node, not just old underlines, so the node cannot hold other
// children. The lines list is cleared with them because it points at their images. Needs a
// non-null text, which Update has checked.
void TextLine::Build(const std::vector<UnderlineProperty>& underlines) {
  engine::Node& owner = *node();
  if (auto* scene = owner.scene())
    for (auto& child : owner.children()) scene->Destroy(child.get());
  lines.clear();

  const TextAnchor alignment = text->alignment;
  for (size_t i = 0; i < underlines.size(); ++i) {
    const UnderlineProperty& u = underlines[i];
    engine::Node* child = owner.AddChild("underline" + std::to_string(i));
    auto* image = child->AddComponent<engine::Image>();
    auto& rect = child->rect();
    rect.pivot = u.privot;
    // Every line but the last reaches 20 px further, over the gap to the next line.
    const float extra = i + 1 < underlines.size() ? 20.0f : 0.0f;
    image->SetSprite(engine::Sprite::Solid(u.width + extra, u.height));
    image->color = u.color;
    // Takes the size from the sprite, so it has to follow SetSprite.
    image->SetNativeSize();
    // Moves x from the line's left edge to the point its pivot stands for. A right-aligned line
    // starting at -80 with width 80 ends up at 0; a centred one is put at 0 whatever its start; a
    // left-aligned one keeps its x.
    float x = u.position.x;
    if (IsCentred(alignment)) x = 0;
    if (IsRightAligned(alignment)) x += u.width;
    rect.anchoredPosition = {x, u.position.y};
    lines.push_back(image);
  }
}
