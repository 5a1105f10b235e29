#pragma once
// A vertical list that shows any number of rows with a fixed pool of row views: only the
// rows in view exist, and a row that scrolls out is re-bound to the index scrolling in.
// Rows have one height (`rowHeight`, plus `spacing` between them); a grid is a row holding
// several cards.
//
// The component sits on the viewport node (its rectangle is the visible area, clipped by a
// RectMask added at Awake). The rows live under the child "Content", made when missing,
// placed from the top: row i at paddingTop + i * (rowHeight + spacing) below the top edge.
//
//   list->Setup([&] { return MakeRowFromTemplate(); },          // a new row view, anywhere
//               [&](engine::Node& row, int index) { ... });     // show item `index` in it
//   list->SetItemCount(11);   // keeps the scroll position (clamped to the new length)
//   list->Refresh();          // re-binds the rows in view, same position (data changed)
//   list->ScrollToTop();
//
// Input: a drag anywhere inside scrolls (the drag is taken from buttons inside it, which
// then do not click), with inertia after the release (the speed falls to
// `decelerationRate` of itself per second); the mouse wheel scrolls `wheelStep` pixels per
// notch. The offset is always clamped to 0 .. maxScrollOffset().
//
// Template fields: {"type": "RecyclingListView", "rowHeight": 160, "spacing": 12,
//                   "paddingTop": 8, "paddingBottom": 8, "wheelStep": 80, "inertia": true,
//                   "decelerationRate": 0.135}

#include <functional>
#include <vector>

#include "engine/Node.h"
#include "engine/PointerEvent.h"

namespace engine {

class RecyclingListView : public ComponentOf<RecyclingListView>, public IPointerHandler {
  SNACK_COMPONENT(RecyclingListView)
 public:
  using RowFactory = std::function<Node*()>;
  using RowBinder = std::function<void(Node& row, int index)>;

  float rowHeight = 100;
  float spacing = 0;
  float paddingTop = 0;
  float paddingBottom = 0;
  float wheelStep = 80;
  bool inertia = true;
  float decelerationRate = 0.135f;

  RecyclingListView() = default;
  // A copy (a cloned template) keeps the settings, not the rows or the callbacks' state.
  RecyclingListView(const RecyclingListView& other);
  RecyclingListView& operator=(const RecyclingListView&) = delete;

  void Setup(RowFactory make, RowBinder bind);
  void SetItemCount(int count);
  void Refresh();
  void ScrollToTop() { SetScrollOffset(0); }
  void SetScrollOffset(float offset);
  // Scrolls the least distance that shows the whole row.
  void ScrollIntoView(int index);

  int itemCount() const { return count_; }
  float scrollOffset() const { return offset_; }
  float maxScrollOffset() const;
  float velocity() const { return velocity_; }
  float viewportHeight() const;
  // Row views made so far (they are made once, as many as the viewport can show at a time).
  int poolSize() const { return static_cast<int>(pool_.size()); }
  // The row view showing `index` now, or null when that row is out of view.
  Node* RowAt(int index) const;
  Node* content() const { return content_.Get(); }

  void Awake() override;
  void Update(float deltaTime) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void OnScroll(const PointerEventData& e) override;
  bool TakesDrags() const override { return true; }
  void LoadFromJson(const nlohmann::json& j) override;

 private:
  struct Slot {
    Handle<Node> row;
    int index = -1;  // the item shown, -1 for none
  };
  float stride() const { return rowHeight + spacing; }
  Node* EnsureContent();
  void GrowPool();
  // Places and binds the rows for the current offset; `rebindAll` re-binds rows that keep
  // their index too.
  void Layout(bool rebindAll);

  RowFactory make_;
  RowBinder bind_;
  Handle<Node> content_;
  std::vector<Slot> pool_;
  int count_ = 0;
  float offset_ = 0;
  float velocity_ = 0;
  bool dragging_ = false;
  float dragSinceUpdate_ = 0;
};

}  // namespace engine
