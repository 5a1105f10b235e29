/*
 * Move, Down, Up and Wheel hit-test their pixel and queue events through Post, which delivers them
 * later inside an engine task. Down opens a press, Move may turn it into a drag, and Up with the
 * same button closes it. The nodes remembered between calls are held as handles, because the scene
 * can change before the next call.
 */
#include "render/PointerInput.h"

#include <cmath>
#include <vector>

#include "render/PointerHandlers.h"

namespace render {
namespace {

float Distance(base::Vec2 a, base::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

engine::Node* PointerInput::Target(base::Vec2 pixel, base::Vec2& canvasPointer) {
  const Renderer::Hit hit = renderer_.HitTest(engine_.scene(), pixel);
  // Read after the hit test, which lays the scene out again and so replaces the viewport.
  canvasPointer = renderer_.viewport().CanvasToPointer(renderer_.viewport().PixelToCanvas(pixel));
  return hit.node;
}

void PointerInput::Post(engine::Node* node, Kind kind, const engine::PointerEventData& data) {
  if (!node) return;
  // The task runs later, so it takes a handle and its own copy of the data, and checks the node
  // again when it runs.
  engine::Handle<engine::Node> target(node);
  engine_.PostInput([target, kind, data] {
    engine::Node* n = target.Get();
    if (!n || n->IsDestroyPending() || !n->ActiveInHierarchy()) return;
    // Handles: a handler may remove another component of the node.
    std::vector<engine::Handle<engine::Component>> handlers;
    for (auto& c : n->components())
      if (!c->destroyed() && c->enabled() && dynamic_cast<engine::IPointerHandler*>(c.get())) handlers.emplace_back(c.get());
    for (auto& h : handlers) {
      engine::Component* c = h.Get();
      // A handler called earlier in this loop may have disabled or destroyed this one.
      if (!c || c->destroyed() || !c->enabled()) continue;
      auto* p = dynamic_cast<engine::IPointerHandler*>(c);
      switch (kind) {
        case Kind::Down: p->OnPointerDown(data); break;
        case Kind::Up: p->OnPointerUp(data); break;
        case Kind::Click: p->OnPointerClick(data); break;
        case Kind::Enter: p->OnPointerEnter(data); break;
        case Kind::Exit: p->OnPointerExit(data); break;
        case Kind::BeginDrag: p->OnBeginDrag(data); break;
        case Kind::Drag: p->OnDrag(data); break;
        case Kind::EndDrag: p->OnEndDrag(data); break;
        case Kind::Scroll: p->OnScroll(data); break;
      }
    }
  });
}

void PointerInput::Hover(engine::Node* node, const engine::PointerEventData& data) {
  engine::Node* old = hovered_.Get();
  if (old == node) return;
  // The exit is queued before the enter, so the old node hears of the change first.
  Post(old, Kind::Exit, data);
  hovered_ = engine::Handle<engine::Node>(node);
  Post(node, Kind::Enter, data);
}

void PointerInput::Move(base::Vec2 pixel) {
  engine::PointerEventData data;
  engine::Node* under = Target(pixel, data.position);
  data.button = pressButton_;
  data.clickCount = clickCount_;
  Hover(under, data);
  if (!isPressed_) {
    lastAt_ = data.position;
    return;
  }
  data.delta = data.position - lastAt_;
  lastAt_ = data.position;
  engine::Node* pressed = pressed_.Get();
  // Measured from the press, not the last move: from (100, 100) to (106, 108) is exactly 10 and
  // starts the drag. BeginDrag and the first Drag then carry the same data.
  if (!dragging_ && Distance(data.position, pressAt_) >= kDragThreshold) {
    dragging_ = true;
    engine::Node* taker = PointerHandlers::DragTaker(pressed);
    if (taker && taker != pressed) {
      // A scroll view takes the drag: the press on the button inside ends without a click.
      Post(pressed, Kind::Up, data);
      clickable_ = false;
    }
    dragged_ = engine::Handle<engine::Node>(taker ? taker : pressed);
    Post(dragged_.Get(), Kind::BeginDrag, data);
  }
  if (dragging_) Post(dragged_.Get(), Kind::Drag, data);
}

void PointerInput::Down(base::Vec2 pixel, engine::PointerButton button, uint32_t timeMs) {
  if (isPressed_) return;  // one press at a time; other buttons wait for its release
  engine::PointerEventData data;
  engine::Node* under = Target(pixel, data.position);
  data.button = button;
  // The unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 gives 32
  // ms. A third quick press counts 3, as each press becomes the reference for the next.
  const bool repeat = under && lastClick_.Get() == under && timeMs - lastClickMs_ <= kDoubleClickMs &&
                      Distance(data.position, lastClickAt_) <= kClickSlop;
  clickCount_ = repeat ? clickCount_ + 1 : 1;
  lastClick_ = engine::Handle<engine::Node>(under);
  lastClickMs_ = timeMs;
  lastClickAt_ = data.position;
  data.clickCount = clickCount_;
  Hover(under, data);
  isPressed_ = true;
  pressButton_ = button;
  // May be null: a press on nothing still counts as a press and holds off other buttons until its
  // release.
  pressed_ = engine::Handle<engine::Node>(under);
  pressAt_ = lastAt_ = data.position;
  dragging_ = false;
  clickable_ = true;
  dragged_.Reset();
  Post(under, Kind::Down, data);
}

void PointerInput::Up(base::Vec2 pixel, engine::PointerButton button) {
  if (!isPressed_ || button != pressButton_) return;
  engine::PointerEventData data;
  engine::Node* under = Target(pixel, data.position);
  data.button = button;
  data.clickCount = clickCount_;
  data.delta = data.position - lastAt_;
  engine::Node* pressed = pressed_.Get();
  // When a scroll view took the drag, Move has already queued the pressed node's Up, so neither a
  // second Up nor a click follows.
  if (clickable_) {
    Post(pressed, Kind::Up, data);
    if (pressed && under == pressed) Post(pressed, Kind::Click, data);
  }
  if (dragging_) Post(dragged_.Get(), Kind::EndDrag, data);
  isPressed_ = false;
  dragging_ = false;
  clickable_ = true;
  pressed_.Reset();
  dragged_.Reset();
  Hover(under, data);
}

void PointerInput::Wheel(base::Vec2 pixel, base::Vec2 notches) {
  engine::PointerEventData data;
  engine::Node* under = Target(pixel, data.position);
  data.scrollDelta = notches;
  Post(PointerHandlers::DragTaker(under), Kind::Scroll, data);
}

void PointerInput::Leave() {
  engine::PointerEventData data;
  // There is no pixel to convert here, so the exit reports the last known position.
  data.position = lastAt_;
  Hover(nullptr, data);
}

}  // namespace render
