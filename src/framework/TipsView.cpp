/*
 * Shows one message on a tip node and destroys the node when its fade ends. StartTips binds the
 * named child nodes on first use, sets the drawing order, fills in icon and text, then starts the
 * two tweens. Text width comes from the installed measure, or from an estimate that walks the
 * UTF-8 bytes. The fade's finish callback leads to ReturnPlayStop, so a tip without a TweenAlpha
 * stays until someone calls that method.
 */
#include "framework/TipsView.h"

#include "engine/Engine.h"
#include "engine/UiJson.h"
#include "framework/ComponentEx.h"
#include "framework/LayerMgr.h"
#include "framework/TweenAlpha.h"
#include "framework/TweenPosition.h"

namespace {

// Shared by all tips. While it is empty, CalculateLengthOfText falls back to the estimate.
TipsView::TextMeasure& Measure() {
  static TipsView::TextMeasure measure;
  return measure;
}

// Length of the UTF-8 sequence that starts with `lead`, or 0 for a byte that cannot start one.
size_t SequenceLength(unsigned char lead) {
  // Bytes 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 would start overlong forms, and
  // those above 0xF4 lie beyond Unicode; all of them give 0.
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

void TipsView::SetTextMeasure(TextMeasure measure) { Measure() = std::move(measure); }

// At font size 20 an ASCII letter adds 10 and a whole multi-byte character 20, so one of each is
// 30 wide.
float TipsView::EstimateTextWidth(std::string_view text, const engine::Text& box) {
  const float em = static_cast<float>(box.fontSize);
  float width = 0;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = SequenceLength(lead);
    // A broken sequence counts as one full-width replacement character per bad byte.
    bool whole = length > 0 && i + length <= text.size();
    // Continuation bytes have the form 10xxxxxx. A three-byte character cut off after two bytes
    // fails the length test, and both bytes then count separately, giving two ems.
    for (size_t k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (!whole) {
      width += em;
      ++i;
      continue;
    }
    width += length == 1 ? em / 2 : em;
    i += length;
  }
  return width;
}

// The node pointers and bound_ are left at their defaults on purpose: copied, they would make the
// new tip drive the template's nodes and never look up its own.
TipsView::TipsView(const TipsView& other)
    : engine::ComponentOf<TipsView>(other),
      canvasName_(other.canvasName_),
      labelName_(other.labelName_),
      spriteName_(other.spriteName_),
      iconName_(other.iconName_) {}

void TipsView::LoadFromJson(const nlohmann::json& fields) {
  using engine::uijson::ReadString;
  ReadString(fields, "Canvas", canvasName_);
  ReadString(fields, "Label", labelName_);
  ReadString(fields, "TipsSprite", spriteName_);
  ReadString(fields, "Icon", iconName_);
}

engine::Node* TipsView::Named(const std::string& name) const {
  if (name.empty()) return node();
  return ComponentEx::SeachTrs(node(), name);
}

void TipsView::BindNodes() {
  if (bound_) return;
  // Set before the lookups, so they run once even if a node is missing. Pointers assigned
  // beforehand are kept.
  bound_ = true;
  // The canvas is added if absent, whereas the other three parts may stay null and are checked
  // before use.
  if (!Canvas) Canvas = ComponentEx::GetOrAddComponent<engine::Canvas>(Named(canvasName_));
  if (!Label) Label = ComponentEx::SeachTrs<engine::Text>(node(), labelName_);
  if (!TipsSprite) TipsSprite = ComponentEx::SeachTrs<engine::Image>(node(), spriteName_);
  if (!Icon) Icon = ComponentEx::SeachTrs<engine::Image>(node(), iconName_);
}

float TipsView::CalculateLengthOfText(std::string_view message, const engine::Text* tipText) const {
  if (!tipText) return 0;
  if (auto& measure = Measure()) return measure(message, *tipText);
  return EstimateTextWidth(message, *tipText);
}

void TipsView::StartTips(const std::string& content, const engine::SpritePtr& sprite) {
  BindNodes();
  const int order = Canvas ? Canvas->sortingOrder : 0;
  auto drawAt = [](engine::Component* part, int at) {
    if (!part) return;
    auto* canvas = ComponentEx::GetOrAddComponent<engine::Canvas>(part->node());
    canvas->overrideSorting = true;
    canvas->sortingOrder = at;
    canvas->sortingLayerName = LayerMgr::kSortingLayer;
  };
  // The text goes one step above its background, so it is not covered by it.
  drawAt(Label, order + 1);
  drawAt(TipsSprite, order);

  if (sprite && Icon) {
    Icon->SetSprite(sprite);
    Icon->SetNativeSize();
    Icon->node()->SetActive(true);
  }
  if (Label) {
    const float width = CalculateLengthOfText(content, Label);
    auto& rect = Label->node()->rect();
    // Only shrinks the box: a width of 300 becomes 180 for a text of 180, but stays 300 for one of
    // 400.
    if (rect.sizeDelta.x > width) rect.sizeDelta.x = width;
    Label->SetText(content);
  }

  auto* fade = node()->GetComponent<TweenAlpha>();
  auto* rise = node()->GetComponent<TweenPosition>();
  if (fade) {
    // The callback runs later, when the tip may already be gone, so it goes through a handle.
    const engine::Handle<TipsView> self(this);
    fade->onFinished = [self] {
      if (TipsView* tip = self.Get()) tip->ReturnPlayStop();
    };
  }
  if (rise) rise->PlayForward();
  if (fade) fade->PlayForward();
}

void TipsView::ReturnPlayStop() {
  if (node()) engine::Engine::Current().scene().Destroy(node());
}
