/*
 * Checks how LayerMgr parents view objects under its four layers and works out their canvas
 * sorting orders. The tests build small node trees with MakeObject, hand them to SetLayer and read
 * the resulting orders back from the canvases. Dialogs share a running order, lastSortingOrder,
 * which rises as dialogs are placed and comes down through ClearLayer, while the other layers add
 * a fixed base. Because the running order carries over between calls, the sequence of SetLayer
 * calls within a test decides the expected numbers.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "ViewsFixture.h"
#include "engine/Canvas.h"
#include "engine/SpriteRenderer.h"
#include "framework/LayerMgr.h"

using viewstest::ViewsTest;

namespace {

class LayerMgrTest : public ViewsTest {
 protected:
  // An object whose descendants carry canvases with the given orders, in walk order.
  engine::Node* MakeObject(const std::string& name, std::initializer_list<int> innerOrders) {
    engine::Node* root = engine->scene().CreateRoot(name);
    engine::Node* at = root;
    int i = 0;
    for (int order : innerOrders) {
      // Nested and sibling canvases alternate, so walk order differs from child order.
      ++i;
      // Odd nodes hang under the root, even ones under the node made just before. Three orders
      // give root > Inner1 > Inner2 and root > Inner3, walked as Inner1, Inner2, Inner3. The root
      // gets no canvas here, so a test that needs one beforehand must add it.
      engine::Node* child = (i % 2 == 1 ? root : at)->AddChild("Inner" + std::to_string(i));
      child->AddComponent<engine::Canvas>()->sortingOrder = order;
      at = child;
    }
    return root;
  }
  // The walk starts at the object itself, so once the root has a canvas its order comes first in
  // the result.
  static std::vector<int> Orders(engine::Node* object) {
    std::vector<int> out;
    for (auto* c : object->GetComponentsInChildren<engine::Canvas>()) out.push_back(c->sortingOrder);
    return out;
  }
  LayerMgr& layers() { return *LayerMgr::GetInstance(); }
};

}  // namespace

TEST_F(LayerMgrTest, TheFourLayersAreBuiltUnderCanvasOnFirstUse) {
  layers().SetLayer(MakeObject("PanelMain", {}), LayerType::Panel);
  ASSERT_EQ(canvas->ChildCount(), 4u);
  const std::vector<std::pair<std::string, int>> expected = {{"Panel", 50}, {"Dialog", 200}, {"Tips", 800}, {"Notice", 1000}};
  for (size_t i = 0; i < expected.size(); ++i) {
    engine::Node* layer = canvas->Child(i);
    EXPECT_EQ(layer->name(), expected[i].first);
    auto* c = layer->GetComponent<engine::Canvas>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->overrideSorting);
    EXPECT_EQ(c->sortingOrder, expected[i].second);
    EXPECT_EQ(c->sortingLayerName, "UI");
    EXPECT_NE(layer->GetComponent<engine::GraphicRaycaster>(), nullptr);
  }
  // A later call for another layer type must reuse the four layers, not build a second set.
  layers().SetLayer(MakeObject("Other", {}), LayerType::Notice);
  EXPECT_EQ(canvas->ChildCount(), 4u);
}

TEST_F(LayerMgrTest, ADialogsInnerCanvasesNeverDrawBelowItsRootAndRaiseTheRunningOrder) {
  engine::Node* dialog = MakeObject("DialogStore", {0, 5, 3});
  layers().SetLayer(dialog, LayerType::Dialog);
  EXPECT_EQ(dialog->parent(), layers().LayerNode(LayerType::Dialog));
  // Inner orders are added to the layer base of 200 and lifted to the running order when they fall
  // short: 0 gives 200, 5 gives 205 and raises the running order, 3 would give 203 and is lifted
  // to 205. The next dialog then starts at 205 + 10 = 215.
  EXPECT_EQ(Orders(dialog), (std::vector<int>{200, 200, 205, 205}));
  EXPECT_EQ(layers().lastSortingOrder(), 215);
  auto* own = dialog->GetComponent<engine::Canvas>();
  EXPECT_TRUE(own->overrideSorting);
  EXPECT_EQ(own->sortingLayerName, "UI");
  EXPECT_NE(dialog->GetComponent<engine::GraphicRaycaster>(), nullptr);
  EXPECT_EQ(CountLog("lastSortingOrder Inner2----205"), 1);
}

TEST_F(LayerMgrTest, TheSecondDialogDrawsTenAboveTheFirstsHighestCanvas) {
  engine::Node* first = MakeObject("DialogStore", {0, 5, 3});
  engine::Node* second = MakeObject("DialogTask", {});
  layers().SetLayer(first, LayerType::Dialog);
  layers().SetLayer(second, LayerType::Dialog);
  // The second root takes the 215 left behind by the first dialog, not the layer base of 200.
  EXPECT_EQ(Orders(second), (std::vector<int>{215}));
  EXPECT_EQ(layers().lastSortingOrder(), 225);
}

TEST_F(LayerMgrTest, TheMaskDrawsOneBelowItsDialogAndRenderersFollowTheirCanvas) {
  engine::Node* first = MakeObject("DialogStore", {});
  layers().SetLayer(first, LayerType::Dialog);
  engine::Node* dialog = MakeObject("DialogTask", {4});
  // Added after MakeObject has run, so Inner1 stays Child(0) and the mask comes second.
  engine::Node* mask = dialog->AddChild("DialogMask");
  mask->AddComponent<engine::Canvas>();
  auto* sprite = dialog->Child(0)->AddComponent<engine::SpriteRenderer>();
  layers().SetLayer(dialog, LayerType::Dialog);
  // The first dialog took 200 and left 210 for this root. Inner1 would get 200 + 4 = 204, below
  // its root, so it is lifted to 210 and its sprite gets the same value. The mask ends at 210 - 1
  // = 209.
  EXPECT_EQ(dialog->GetComponent<engine::Canvas>()->sortingOrder, 210);
  EXPECT_EQ(dialog->Child(0)->GetComponent<engine::Canvas>()->sortingOrder, 210);
  EXPECT_EQ(sprite->sortingOrder, 210);
  EXPECT_EQ(mask->GetComponent<engine::Canvas>()->sortingOrder, 209);
}

TEST_F(LayerMgrTest, OtherLayersAddTheirBaseOrderWithoutARunningOrder) {
  engine::Node* tip = MakeObject("Tips", {1});
  // An existing root canvas is reset to order 0 before the base is added.
  tip->AddComponent<engine::Canvas>()->sortingOrder = 40;
  layers().SetLayer(tip, LayerType::Tips);
  EXPECT_EQ(Orders(tip), (std::vector<int>{800, 801}));
  engine::Node* mask = MakeObject("Notice", {});
  // On this layer the name DialogMask brings no special order: the canvas gets 1000 + 2, not one
  // below its root.
  mask->AddChild("DialogMask")->AddComponent<engine::Canvas>()->sortingOrder = 2;
  layers().SetLayer(mask, LayerType::Notice);
  EXPECT_EQ(Orders(mask), (std::vector<int>{1000, 1002}));
  EXPECT_EQ(layers().lastSortingOrder(), 0);
}

TEST_F(LayerMgrTest, WithoutCanvasEachBuildAttemptReportsAndViewsStayAtTheRoot) {
  engine->scene().DestroyImmediate(canvas);
  engine::Node* dialog = MakeObject("DialogStore", {});
  layers().SetLayer(dialog, LayerType::Dialog);
  layers().SetLayer(MakeObject("DialogTask", {}), LayerType::Dialog);
  // A failed build is not remembered, so each of the two SetLayer calls tries again and logs once.
  EXPECT_EQ(CountLog("Tip 场景中不存在Canvas ,请创建！"), 2);
  EXPECT_EQ(dialog->parent(), nullptr);
  // The order is still assigned when there is no layer node to parent the dialog to.
  EXPECT_EQ(dialog->GetComponent<engine::Canvas>()->sortingOrder, 200);
}

TEST_F(LayerMgrTest, ClearLayerResetsOrLowersOnlyTheDialogOrder) {
  layers().SetLayer(MakeObject("A", {}), LayerType::Dialog);
  layers().SetLayer(MakeObject("B", {}), LayerType::Dialog);
  // Two dialogs without inner canvases take 200 and 210, which leaves 220 for the next.
  ASSERT_EQ(layers().lastSortingOrder(), 220);
  layers().ClearLayer(LayerType::Panel, true);
  EXPECT_EQ(layers().lastSortingOrder(), 220);
  // Without the reset flag the order drops by one step of ten; with it, the order goes to 0 and
  // not to the layer base.
  layers().ClearLayer(LayerType::Dialog, false);
  EXPECT_EQ(layers().lastSortingOrder(), 210);
  layers().ClearLayer(LayerType::Dialog, true);
  EXPECT_EQ(layers().lastSortingOrder(), 0);
}
