/*
 * Checks the node helpers on small trees built on the stack, without starting an engine. Searches
 * are compared by node identity, and the transform and rectangle helpers are set through one
 * property and read back through another, so the relations between the properties are tested too.
 */
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/Text.h"
#include "framework/ComponentEx.h"

using base::Vec2;
using base::Vec3;
using engine::Node;

TEST(ComponentExTest, SeachTrsFindsFirstInDepthFirstOrderIncludingInactive) {
  Node root("Root");
  Node* a = root.AddChild("A");
  Node* hiddenTwin = a->AddChild("Twin");  // deeper, but met before B's subtree
  hiddenTwin->SetActive(false);
  a->SetActive(false);
  Node* b = root.AddChild("B");
  Node* laterTwin = b->AddChild("Twin");

  // The walk goes Root, A, A's Twin and only then B, so depth decides before distance from the
  // root, and inactive nodes count.
  EXPECT_EQ(ComponentEx::SeachTrs(&root, "Twin"), hiddenTwin);
  EXPECT_EQ(ComponentEx::SeachTrs(&root, "Root"), &root);
  EXPECT_EQ(ComponentEx::SeachTrs(b, "Twin"), laterTwin);
  EXPECT_EQ(ComponentEx::SeachTrs(&root, "twin"), nullptr);  // exact name only
  EXPECT_EQ(ComponentEx::SeachTrs(nullptr, "Twin"), nullptr);
}

TEST(ComponentExTest, TypedSeachTrsSkipsNamesakesWithoutTheComponent) {
  Node root("Root");
  root.AddChild("Label");
  Node* second = root.AddChild("Holder")->AddChild("Label");
  auto* text = second->AddComponent<engine::Text>();

  // The first "Label" has no Text, so the search goes on to the second instead of giving up with
  // null.
  EXPECT_EQ(ComponentEx::SeachTrs<engine::Text>(&root, "Label"), text);
  EXPECT_EQ(ComponentEx::SeachTrs<engine::Text>(&root, "Holder"), nullptr);
}

TEST(ComponentExTest, GetOrAddComponentAddsOnlyWhenMissing) {
  Node node("N");
  auto* added = ComponentEx::GetOrAddComponent<engine::Text>(&node);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(ComponentEx::GetOrAddComponent<engine::Text>(&node), added);
  EXPECT_EQ(node.GetComponents<engine::Text>().size(), 1u);
}

TEST(ComponentExTest, SettersChainAndReadBack) {
  Node parent("P");
  parent.SetLocalScale({2, 2, 2});
  Node* child = parent.AddChild("C");

  // The calls run from the inside out: position, scale, rotation. Each returns its node, which is
  // what makes the nesting work.
  Node* same = ComponentEx::localEulerAngles(ComponentEx::localScale(ComponentEx::localPosition(child, {1, 2, 3}), 0.5f),
                                             {0, 0, 90});
  EXPECT_EQ(same, child);
  EXPECT_EQ(ComponentEx::localPosition(child), Vec3(1, 2, 3));
  EXPECT_EQ(ComponentEx::localScale(child), Vec3(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(ComponentEx::localRotation(child), Vec3(0, 0, 90));

  ComponentEx::position(child, {10, 20, 0});
  EXPECT_EQ(ComponentEx::localPosition(child), Vec3(5, 10, 0));  // through the parent's scale
  ComponentEx::localEulerAngles(&parent, {0, 0, 30});
  // World angle 45 under a parent turned by 30 leaves a local angle of 45 - 30 = 15.
  ComponentEx::rotation(child, {0, 0, 45});
  EXPECT_FLOAT_EQ(ComponentEx::eulerAngles(child).z, 45);
  EXPECT_FLOAT_EQ(ComponentEx::localEulerAngles(child).z, 15);

  // x and y land in the anchored position, and z goes to the local position.
  ComponentEx::anchoredPosition3D(child, {7, 8, 9});
  EXPECT_EQ(ComponentEx::anchoredPosition(child), Vec2(7, 8));
  EXPECT_FLOAT_EQ(ComponentEx::localPosition(child).z, 9);
  // On a null node a getter gives the zero vector and a setter passes the null on, so a chain
  // survives it.
  EXPECT_EQ(ComponentEx::localPosition(nullptr), Vec3());
  EXPECT_EQ(ComponentEx::localScale(nullptr, 3), nullptr);
}

TEST(ComponentExTest, OffsetsFollowPivotSizeAndAnchoredPosition) {
  Node node("R");
  ComponentEx::sizeDelta(ComponentEx::anchoredPosition(&node, {10, 20}), {100, 50});
  node.rect().pivot = {0.25f, 0.5f};
  // The lower corner is position minus pivot times size: 10 - 0.25 * 100 = -15 and 20 - 0.5 * 50 =
  // -5. Adding the size gives the upper one, 85 and 45.
  EXPECT_EQ(ComponentEx::offsetMin(&node), Vec2(-15, -5));
  EXPECT_EQ(ComponentEx::offsetMax(&node), Vec2(85, 45));

  // Moving one corner keeps the other where it was.
  ComponentEx::offsetMin(&node, {-35, -15});
  EXPECT_EQ(ComponentEx::offsetMin(&node), Vec2(-35, -15));
  EXPECT_EQ(ComponentEx::offsetMax(&node), Vec2(85, 45));
  // The corner moved by -20 and -10, so the size grew from 100 by 50 to 120 by 60.
  EXPECT_EQ(ComponentEx::sizeDelta(&node), Vec2(120, 60));

  ComponentEx::offsetMax(&node, {105, 40});
  EXPECT_EQ(ComponentEx::offsetMax(&node), Vec2(105, 40));
  EXPECT_EQ(ComponentEx::offsetMin(&node), Vec2(-35, -15));
  // The size is the distance between the corners: 105 + 35 = 140 and 40 + 15 = 55.
  EXPECT_EQ(ComponentEx::sizeDelta(&node), Vec2(140, 55));
}
