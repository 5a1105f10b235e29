/*
 * Queues a tap as engine input and, when that input is run, delivers it to the pointer handlers
 * found on the node.
 */
#include "HeadlessTap.h"

#include <vector>

#include "engine/PointerEvent.h"

void PostTap(engine::Engine& engine, engine::Node& node, TapEvents events) {
  // A handle, not a reference: the node may be destroyed before the queued input runs.
  engine::Handle<engine::Node> handle(&node);
  engine.PostInput([handle, events] {
    engine::Node* n = handle.Get();
    if (!n || !n->ActiveInHierarchy()) return;
    // Handlers may add or remove components: take the list first.
    std::vector<engine::Handle<engine::Component>> handlers;
    for (auto& component : n->components())
      if (dynamic_cast<engine::IPointerHandler*>(component.get())) handlers.emplace_back(component.get());
    const engine::PointerEventData tap;
    auto each = [&](auto deliver) {
      for (auto& h : handlers) {
        engine::Component* c = h.Get();
        // Checked per delivery, because an earlier handler may have destroyed or disabled this
        // one.
        if (!c || c->destroyed() || !c->enabled()) continue;
        deliver(*dynamic_cast<engine::IPointerHandler*>(c));
      }
    };
    if (events == TapEvents::DownThenClick) each([&](engine::IPointerHandler& p) { p.OnPointerDown(tap); });
    each([&](engine::IPointerHandler& p) { p.OnPointerClick(tap); });
  });
}
