#pragma once
// Underlines under every laid-out line of the text on the same node, rebuilt whenever the
// text lays out a different number of characters. Clicking the text calls ClickEvent.
//
// The layout comes from whoever draws the text (the renderer) through TextLine::ILayout;
// until it has laid the text out at least into one line, nothing is built.

#include <functional>
#include <vector>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "framework/UnderlineProperty.h"

class TextLine : public engine::ComponentOf<TextLine> {
  SNACK_COMPONENT(TextLine)
 public:
  // A text as last laid out, in the text's own coordinates.
  struct Layout {
    struct Line {
      int startCharIdx = 0;  // index into `characters` of the line's first character
      float height = 0;
    };
    struct Character {
      float x = 0;  // caret position of the character's left edge
      float y = 0;
    };
    std::vector<Line> lines;
    // One per laid-out character, plus the caret after the last one.
    std::vector<Character> characters;
  };
  class ILayout {
   public:
    virtual ~ILayout() = default;
    // The layout of `text`, or nothing while it has not been laid out.
    virtual const Layout* LayoutOf(const engine::Text& text) = 0;
  };
  // Installed by the renderer (and by tests); null: no text is ever laid out.
  static void SetLayoutSource(ILayout* source) { layoutSource_ = source; }

  engine::Text* text = nullptr;
  int curCharacterCount = 0;  // size of the layout's character list (caret included) at the last build
  std::vector<engine::Image*> lines;
  std::function<void()> clickEvent;
  bool isInitUnderline = false;

  const std::function<void()>& ClickEvent() const { return clickEvent; }
  void SetClickEvent(std::function<void()> callback) { clickEvent = std::move(callback); }

  // One underline per laid-out line of `label`.
  static std::vector<UnderlineProperty> Underlines(const engine::Text& label, const Layout& layout);
  // Width of the line starting at character `start`: up to the last character before the
  // caret jumps back to a new line, or up to the end of the text.
  static float LineWidth(const std::vector<Layout::Character>& characters, int start);

  void Start() override;
  void Update(float deltaTime) override;
  // A copy of the subtree points at its own text and underlines.
  void RemapReferences(const engine::NodeMap& map) override;

 private:
  void Build(const std::vector<UnderlineProperty>& underlines);

  static inline ILayout* layoutSource_ = nullptr;
};
