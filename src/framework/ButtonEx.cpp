/*
 * Extends the button's pointer handlers with one callback per event. Each handler runs the Button
 * version first and then hands the event and the matching callback to Report. Report stores the
 * event before it calls, so a callback that reads `eventData` sees the event it was called for.
 */
#include "framework/ButtonEx.h"

using engine::PointerButton;
using engine::PointerEventData;

void ButtonEx::Report(const Callback& callback, const PointerEventData& e) {
  // No member may be used after the call below, since the button can be gone by then. An unset
  // callback is skipped, but the event is still recorded.
  eventData = e;
  // Copied: a callback may replace itself or destroy the button.
  if (auto call = callback) call(node());
}

void ButtonEx::OnPointerClick(const PointerEventData& e) {
  Button::OnPointerClick(e);
  switch (e.button) {
    case PointerButton::Middle: Report(onMiddleClick, e); break;
    case PointerButton::Right: Report(onRightClick, e); break;
    case PointerButton::Left:
      // Left clicks with any other count call nothing, yet are stored in `eventData` as Report
      // would do.
      if (e.clickCount == 1)
        Report(onLeftClick, e);
      else if (e.clickCount == 2)
        Report(onDoubleClick, e);
      else
        eventData = e;
      break;
  }
}

void ButtonEx::OnPointerDown(const PointerEventData& e) {
  Button::OnPointerDown(e);
  Report(onDown, e);
}
void ButtonEx::OnPointerUp(const PointerEventData& e) {
  Button::OnPointerUp(e);
  Report(onUp, e);
}
void ButtonEx::OnPointerEnter(const PointerEventData& e) {
  Button::OnPointerEnter(e);
  Report(onEnter, e);
}
void ButtonEx::OnPointerExit(const PointerEventData& e) {
  Button::OnPointerExit(e);
  Report(onExit, e);
}
void ButtonEx::OnBeginDrag(const PointerEventData& e) {
  Button::OnBeginDrag(e);
  Report(onBeginDrag, e);
}
void ButtonEx::OnDrag(const PointerEventData& e) {
  Button::OnDrag(e);
  Report(onDrag, e);
}
void ButtonEx::OnEndDrag(const PointerEventData& e) {
  Button::OnEndDrag(e);
  Report(onEndDrag, e);
}
