#include "engine/RecyclingListView.h"

#include <algorithm>
#include <cmath>

#include "engine/RectMask.h"
#include "engine/Screen.h"
#include "engine/UiJson.h"

namespace engine {
namespace {

// The height of a node's rectangle as the UI lays it out: a span of the parent's height
// between the anchors plus sizeDelta; a node without a rectangle is as high as its parent;
// the root UI node is the canvas (taller than the reference on a tall screen).
float RectHeight(const Node* node) {
  if (!node) return Screen::canvasHeight();
  const Node* parent = node->parent();
  if (!node->hasRect()) return parent ? RectHeight(parent) : Screen::canvasHeight();
  if (!parent) return Screen::canvasHeight();
  const RectData& r = node->rect();
  const float span = r.anchorMax.y - r.anchorMin.y;
  return span == 0 ? r.sizeDelta.y : RectHeight(parent) * span + r.sizeDelta.y;
}

// Below this speed (pixels per second) inertia stops.
constexpr float kRestSpeed = 1.0f;

}  // namespace

RecyclingListView::RecyclingListView(const RecyclingListView& other)
    : ComponentOf<RecyclingListView>(other),
      rowHeight(other.rowHeight),
      spacing(other.spacing),
      paddingTop(other.paddingTop),
      paddingBottom(other.paddingBottom),
      wheelStep(other.wheelStep),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate) {}

void RecyclingListView::Awake() {
  if (!node()->GetComponent<RectMask>()) node()->AddComponent<RectMask>();
  EnsureContent();
}

Node* RecyclingListView::EnsureContent() {
  if (Node* c = content_.Get(); c && c->parent() == node()) return c;
  Node* c = node()->FindChild("Content");
  if (!c) c = node()->AddChild("Content");
  RectData& r = c->rect();
  r.anchorMin = {0, 1};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 1};
  r.sizeDelta.x = 0;
  content_ = Handle<Node>(c);
  return c;
}

void RecyclingListView::Setup(RowFactory make, RowBinder bind) {
  make_ = std::move(make);
  bind_ = std::move(bind);
  Layout(true);
}

float RecyclingListView::viewportHeight() const { return std::max(0.0f, RectHeight(node())); }

float RecyclingListView::maxScrollOffset() const {
  const float content = count_ > 0 ? paddingTop + count_ * rowHeight + (count_ - 1) * spacing + paddingBottom : 0;
  return std::max(0.0f, content - viewportHeight());
}

void RecyclingListView::SetItemCount(int count) {
  count_ = std::max(0, count);
  offset_ = std::clamp(offset_, 0.0f, maxScrollOffset());
  Layout(true);
}

void RecyclingListView::Refresh() { Layout(true); }

void RecyclingListView::SetScrollOffset(float offset) {
  offset_ = std::clamp(offset, 0.0f, maxScrollOffset());
  velocity_ = 0;
  Layout(false);
}

void RecyclingListView::ScrollIntoView(int index) {
  if (index < 0 || index >= count_) return;
  const float top = paddingTop + index * stride();
  const float bottom = top + rowHeight;
  if (top < offset_) {
    SetScrollOffset(top);
  } else if (bottom > offset_ + viewportHeight()) {
    SetScrollOffset(bottom - viewportHeight());
  }
}

Node* RecyclingListView::RowAt(int index) const {
  if (index < 0) return nullptr;
  for (const Slot& s : pool_)
    if (s.index == index) return s.row.Get();
  return nullptr;
}

void RecyclingListView::GrowPool() {
  if (!make_ || stride() <= 0) return;
  // Rows partly in view at both ends: one more than the viewport holds whole.
  const size_t needed = static_cast<size_t>(std::ceil(viewportHeight() / stride())) + 1;
  Node* content = EnsureContent();
  while (pool_.size() < needed) {
    Node* row = make_();
    if (!row) return;
    row->SetParent(content);
    RectData& r = row->rect();
    r.anchorMin = r.anchorMax = {0.5f, 1};
    r.pivot = {0.5f, 1};
    row->SetActive(false);
    pool_.push_back({Handle<Node>(row), -1});
  }
}

void RecyclingListView::Layout(bool rebindAll) {
  Node* content = EnsureContent();
  content->rect().anchoredPosition = {0, offset_};
  content->rect().sizeDelta.y = maxScrollOffset() + viewportHeight();
  GrowPool();
  const int n = static_cast<int>(pool_.size());
  if (n == 0) return;
  const int first = stride() > 0 ? std::max(0, static_cast<int>(std::floor((offset_ - paddingTop) / stride()))) : 0;
  for (int k = 0; k < n; ++k) {
    Slot& slot = pool_[static_cast<size_t>(k)];
    Node* row = slot.row.Get();
    if (!row) continue;
    // Slot k shows the one index of first .. first + n - 1 that is k modulo n, so a row that
    // stays in view keeps its index and only the rows crossing an edge are re-bound.
    const int index = first + ((k - first % n) % n + n) % n;
    if (index >= count_) {
      row->SetActive(false);
      slot.index = -1;
      continue;
    }
    row->rect().anchoredPosition = {0, -(paddingTop + index * stride())};
    row->SetActive(true);
    if (rebindAll || slot.index != index) {
      slot.index = index;
      if (bind_) bind_(*row, index);
    }
  }
}

void RecyclingListView::Update(float deltaTime) {
  if (deltaTime <= 0) return;
  if (dragging_) {
    // The release speed: a smoothed drag speed, as the pointer moved over the last steps.
    const float speed = dragSinceUpdate_ / deltaTime;
    velocity_ += (speed - velocity_) * std::min(1.0f, deltaTime * 10);
    dragSinceUpdate_ = 0;
    return;
  }
  if (std::abs(velocity_) < kRestSpeed) {
    velocity_ = 0;
    return;
  }
  const float before = offset_;
  offset_ = std::clamp(offset_ + velocity_ * deltaTime, 0.0f, maxScrollOffset());
  velocity_ = (offset_ == before || offset_ == 0 || offset_ == maxScrollOffset()) ? 0
                                                                                   : velocity_ * std::pow(decelerationRate, deltaTime);
  Layout(false);
}

void RecyclingListView::OnBeginDrag(const PointerEventData&) {
  dragging_ = true;
  velocity_ = 0;
  dragSinceUpdate_ = 0;
}

void RecyclingListView::OnDrag(const PointerEventData& e) {
  // Dragging up (y grows upwards) pulls later rows into view.
  const float before = offset_;
  offset_ = std::clamp(offset_ + e.delta.y, 0.0f, maxScrollOffset());
  dragSinceUpdate_ += offset_ - before;
  Layout(false);
}

void RecyclingListView::OnEndDrag(const PointerEventData&) {
  dragging_ = false;
  if (!inertia) velocity_ = 0;
}

void RecyclingListView::OnScroll(const PointerEventData& e) {
  // A wheel turned away from the user scrolls towards the top.
  SetScrollOffset(offset_ - e.scrollDelta.y * wheelStep);
}

void RecyclingListView::LoadFromJson(const nlohmann::json& j) {
  uijson::ReadFloat(j, "rowHeight", rowHeight);
  uijson::ReadFloat(j, "spacing", spacing);
  uijson::ReadFloat(j, "paddingTop", paddingTop);
  uijson::ReadFloat(j, "paddingBottom", paddingBottom);
  uijson::ReadFloat(j, "wheelStep", wheelStep);
  uijson::ReadBool(j, "inertia", inertia);
  uijson::ReadFloat(j, "decelerationRate", decelerationRate);
}

}  // namespace engine
