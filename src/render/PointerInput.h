#pragma once
// Turns the pointer (mouse, or the first finger) into pointer events on the node under it,
// as Renderer::HitTest finds it, and posts them into the engine (Engine::PostInput), so the
// game receives them at the start of the next step whatever the frame rate.
//
//   down  -> OnPointerDown on the pressed node
//   move  -> OnPointerExit / OnPointerEnter when the node under the pointer changes; while
//            pressed, OnBeginDrag once the pointer has moved kDragThreshold reference pixels,
//            then OnDrag with the movement
//   up    -> OnPointerUp on the pressed node, OnPointerClick when it is released over the
//            same node, then OnEndDrag if it was dragged
//   wheel -> OnScroll on the nearest node under the pointer (itself or an ancestor) whose
//            handler takes drags (a scroll view)
// A drag goes to the nearest node from the pressed one upwards whose handler takes drags
// (a list's viewport, IPointerHandler::TakesDrags); when that is not the pressed node, the
// pressed node gets OnPointerUp at once and no click. Without such a node the pressed node
// is dragged.
// A press on the same node within kDoubleClickMs and kClickSlop of the previous one counts
// up the click count (2 for the second click of a double click). Events reach every enabled
// pointer handler of the node, and none of a node destroyed or hidden in the meantime.
// Positions are canvas pointer coordinates (see CanvasViewport).

#include <cstdint>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/PointerEvent.h"
#include "render/Renderer.h"

namespace render {

class PointerInput {
 public:
  static constexpr uint32_t kDoubleClickMs = 500;
  static constexpr float kClickSlop = 10;      // reference pixels
  static constexpr float kDragThreshold = 10;  // reference pixels

  PointerInput(engine::Engine& engine, Renderer& renderer) : engine_(engine), renderer_(renderer) {}

  // Output pixels; `timeMs` is any millisecond clock (SDL's event timestamps).
  void Move(base::Vec2 pixel);
  void Down(base::Vec2 pixel, engine::PointerButton button, uint32_t timeMs);
  void Up(base::Vec2 pixel, engine::PointerButton button);
  // Wheel notches at an output pixel (y > 0: turned away from the user).
  void Wheel(base::Vec2 pixel, base::Vec2 notches);
  // The pointer left the window, or a finger was lifted: nothing is under it any more.
  void Leave();

  engine::Engine& engine() const { return engine_; }

 private:
  enum class Kind { Down, Up, Click, Enter, Exit, BeginDrag, Drag, EndDrag, Scroll };
  void Post(engine::Node* node, Kind kind, const engine::PointerEventData& data);
  engine::Node* Target(base::Vec2 pixel, base::Vec2& canvasPointer);
  void Hover(engine::Node* node, const engine::PointerEventData& data);

  engine::Engine& engine_;
  Renderer& renderer_;
  engine::Handle<engine::Node> hovered_;
  engine::Handle<engine::Node> pressed_;
  bool isPressed_ = false;
  engine::PointerButton pressButton_ = engine::PointerButton::Left;
  base::Vec2 pressAt_, lastAt_;
  bool dragging_ = false;
  engine::Handle<engine::Node> dragged_;  // the node that receives the drag events
  bool clickable_ = true;                 // false once a scroll view took the press's drag
  int clickCount_ = 0;
  engine::Handle<engine::Node> lastClick_;
  uint32_t lastClickMs_ = 0;
  base::Vec2 lastClickAt_;
};

}  // namespace render
