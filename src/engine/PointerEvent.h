#pragma once
// Pointer input as the renderer reports it to the top-most hit node, and the interface of
// the components that react to it.

#include "base/Vec3.h"

namespace engine {

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData {
  PointerButton button = PointerButton::Left;
  int clickCount = 1;  // 2 for the second click of a double click, and so on
  base::Vec2 position;  // canvas coordinates
  base::Vec2 delta;     // drags
  base::Vec2 scrollDelta;  // wheel notches: y > 0 turned away from the user (scroll up)
};

class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
  virtual void OnScroll(const PointerEventData&) {}
  // A handler that takes drags and wheel turns from everything inside its node (a scroll
  // view): a drag that starts on a button inside goes to it, and the button's press ends
  // without a click. Other handlers only get the drags of a press on their own node.
  virtual bool TakesDrags() const { return false; }
};

}  // namespace engine
