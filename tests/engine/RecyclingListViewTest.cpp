// The recycling list: a fixed pool of row views re-bound as the list scrolls, the position
// kept across refreshes, drags with inertia and the wheel, all inside 0 .. the last row.

#include <map>

#include "EngineFixture.h"
#include "engine/RecyclingListView.h"
#include "engine/RectMask.h"

namespace enginetest {
namespace {

// Builds a list whose factory and bind callbacks the tests can observe. Rows are created as scene
// roots and end up as children of the list's content.
class RecyclingListViewTest : public EngineTest {
 protected:
  // A 500-pixel viewport of 100-pixel rows with 10 between them: five rows fit, a sixth
  // shows in part.
  void SetUp() override {
    // The base set-up must come first, since the lines below already use engine.
    EngineTest::SetUp();
    engine::Node* canvas = engine->scene().CreateRoot("Canvas");
    engine::Node* viewport = canvas->AddChild("List");
    viewport->rect().sizeDelta = {600, 500};
    list = viewport->AddComponent<engine::RecyclingListView>();
    list->rowHeight = 100;
    list->spacing = 10;
    list->Setup([this] { return engine->scene().CreateRoot("Row"); },
                [this](engine::Node& row, int index) {
                  // Counts binds per row index, so a test can clear the map and then see exactly
                  // which rows an action bound again, and how often.
                  ++binds[index];
                  row.SetName("Row" + std::to_string(index));
                });
  }
  // Only the vertical delta is filled in; a positive dy moves the list towards later rows.
  engine::PointerEventData Drag(float dy) {
    engine::PointerEventData e;
    e.delta = {0, dy};
    return e;
  }

  engine::RecyclingListView* list = nullptr;
  std::map<int, int> binds;
};

TEST_F(RecyclingListViewTest, HundredItemsUseAPoolOfWhatTheViewportShows) {
  list->SetItemCount(100);
  // A row and its gap take 110 pixels, and 500 / 110 is about 4.5, rounded up to 5. The one extra
  // view covers a row cut at the top while another is cut at the bottom.
  EXPECT_EQ(list->poolSize(), 6) << "ceil(500 / 110) + 1";
  EXPECT_EQ(list->content()->ChildCount(), 6u);
  EXPECT_TRUE(list->node()->GetComponent<engine::RectMask>()) << "rows outside the viewport are clipped";
  for (int i = 0; i < 6; ++i) ASSERT_NE(list->RowAt(i), nullptr) << i;
  EXPECT_EQ(list->RowAt(6), nullptr);
  // 100 rows of 100 and 99 gaps of 10 make 10890 pixels; less the viewport, 10390 remain to
  // scroll.
  EXPECT_FLOAT_EQ(list->maxScrollOffset(), 100 * 100 + 99 * 10 - 500);

  list->SetScrollOffset(5000);
  EXPECT_EQ(list->poolSize(), 6) << "scrolling makes no new views";
  // 5000 / 110 cuts down to 45, whose top lies at 4950, so rows 45 to 50 hold the six views.
  const int first = static_cast<int>(5000 / 110);
  for (int i = first; i < first + 6; ++i) {
    engine::Node* row = list->RowAt(i);
    ASSERT_NE(row, nullptr) << i;
    EXPECT_EQ(row->name(), "Row" + std::to_string(i));
    // Rows run downwards from the top of the content, hence the negative y: row 45 sits at -4950.
    EXPECT_FLOAT_EQ(row->rect().anchoredPosition.y, -110.0f * i);
  }
}

TEST_F(RecyclingListViewTest, ScrollingOneRowRebindsOnlyTheRowCrossingTheEdge) {
  list->SetItemCount(100);
  binds.clear();
  list->SetScrollOffset(110);  // row 0 leaves, row 6 comes in
  // Comparing the whole map also proves that rows 1 to 5 kept their views without a new bind.
  EXPECT_EQ(binds, (std::map<int, int>{{6, 1}}));
  EXPECT_EQ(list->RowAt(0), nullptr);
}

TEST_F(RecyclingListViewTest, ItemCountAndRefreshKeepTheScrollPosition) {
  list->SetItemCount(20);
  // 20 rows are 2190 pixels high, so 700 is well inside the 1690 that can be scrolled and no
  // clamping hides a lost position.
  list->SetScrollOffset(700);
  binds.clear();
  list->Refresh();
  EXPECT_FLOAT_EQ(list->scrollOffset(), 700);
  EXPECT_EQ(binds.size(), 6u) << "every row in view shows the new data";
  list->SetItemCount(21);
  EXPECT_FLOAT_EQ(list->scrollOffset(), 700);
  list->SetItemCount(5);  // 540 pixels of rows: only 40 left to scroll
  EXPECT_FLOAT_EQ(list->scrollOffset(), 40);
  list->SetItemCount(4);  // shorter than the viewport: back to the top, spare rows hidden
  EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
  EXPECT_EQ(list->RowAt(4), nullptr);
  int shown = 0;
  for (auto& child : list->content()->children()) shown += child->activeSelf();
  EXPECT_EQ(shown, 4);
  list->ScrollToTop();
  list->SetItemCount(0);
  EXPECT_EQ(list->RowAt(0), nullptr);
}

TEST_F(RecyclingListViewTest, DragScrollsAndTheReleaseCarriesOnSlowingToAStop) {
  list->SetItemCount(100);
  list->OnBeginDrag(Drag(0));
  for (int i = 0; i < 10; ++i) {  // 30 pixels a step upwards: 1800 pixels a second
    list->OnDrag(Drag(30));
    engine->Step();
  }
  // Ten drags of 30 give exactly 300: the steps in between add no inertia while the drag is held.
  EXPECT_FLOAT_EQ(list->scrollOffset(), 300);
  list->OnEndDrag(Drag(0));
  const float released = list->velocity();
  EXPECT_GT(released, 1000);
  engine->Step();
  const float afterOneStep = list->scrollOffset();
  EXPECT_GT(afterOneStep, 300) << "inertia";
  EXPECT_LT(list->velocity(), released) << "slowing down";
  engine->RunFor(10);
  // The comparison is exact, so the velocity has to end at zero and not merely shrink towards it.
  EXPECT_EQ(list->velocity(), 0) << "comes to rest";
  const float rest = list->scrollOffset();
  EXPECT_GT(rest, afterOneStep);
  // Stopping short of the end shows that slowing down ended the movement, not the clamp.
  EXPECT_LT(rest, list->maxScrollOffset());
  // The rows follow the offset.
  EXPECT_NE(list->RowAt(static_cast<int>(rest / 110)), nullptr);
}

TEST_F(RecyclingListViewTest, ScrollingStopsAtBothEnds) {
  list->SetItemCount(8);  // 870 pixels of rows: 370 to scroll
  list->OnBeginDrag(Drag(0));
  list->OnDrag(Drag(-200));
  EXPECT_FLOAT_EQ(list->scrollOffset(), 0) << "nothing above the first row";
  list->OnDrag(Drag(5000));
  EXPECT_FLOAT_EQ(list->scrollOffset(), 370);
  engine->Step();
  list->OnEndDrag(Drag(0));
  engine->RunFor(1);
  EXPECT_FLOAT_EQ(list->scrollOffset(), 370);
  // After a release at the end, no speed may be left over pushing against the edge.
  EXPECT_EQ(list->velocity(), 0);
}

TEST_F(RecyclingListViewTest, WheelMovesByItsStepAndScrollIntoViewRevealsARow) {
  list->SetItemCount(100);
  engine::PointerEventData wheel;
  wheel.scrollDelta = {0, -2};  // towards the user: down the list
  list->OnScroll(wheel);
  EXPECT_FLOAT_EQ(list->scrollOffset(), 2 * list->wheelStep);
  wheel.scrollDelta = {0, 5};
  // Five notches back from two would land three steps above the top, so the offset is held at 0.
  list->OnScroll(wheel);
  EXPECT_FLOAT_EQ(list->scrollOffset(), 0);

  list->ScrollIntoView(50);
  ASSERT_NE(list->RowAt(50), nullptr);
  EXPECT_FLOAT_EQ(list->scrollOffset(), 50 * 110 + 100 - 500) << "the least move: row 50 at the bottom edge";
  // Row 48 spans 5280 to 5380, inside the visible 5100 to 5600, so nothing moves.
  list->ScrollIntoView(48);
  EXPECT_FLOAT_EQ(list->scrollOffset(), 50 * 110 + 100 - 500) << "already in view";
  list->ScrollIntoView(3);
  // Row 3 lies above the view, so the least move puts its top, 3 * 110, at the top edge.
  EXPECT_FLOAT_EQ(list->scrollOffset(), 330);
}

}  // namespace
}  // namespace enginetest
