/*
 * Hands pointer events directly to a button and compares the journal of its callbacks with the
 * expected order. The standard onClick and the pointer callbacks write to the same journal, so
 * their relative order is checked as well as their presence. No input system takes part: the tests
 * set button, click count and drag delta themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "framework/ButtonEx.h"

using engine::PointerButton;
using engine::PointerEventData;

namespace {

class ButtonExTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    // The base must run first, since it provides the engine whose scene is used on the next line.
    EngineTest::SetUp();
    node = engine->scene().CreateRoot("Btn_Pile");
    button = node->AddComponent<ButtonEx>();
    button->onClick.AddListener([this] { calls.push_back("onClick"); });
    auto record = [this](std::string name) {
      // A callback that is handed another node adds "@other", so comparing names also checks the
      // argument. The name is captured by copy because the inner lambda outlives this call.
      return [this, name](engine::Node* from) { calls.push_back(name + (from == node ? "" : "@other")); };
    };
    button->onLeftClick = record("left");
    button->onDoubleClick = record("double");
    button->onMiddleClick = record("middle");
    button->onRightClick = record("right");
    button->onEnter = record("enter");
    button->onExit = record("exit");
    button->onDown = record("down");
    button->onUp = record("up");
    button->onBeginDrag = record("beginDrag");
    button->onDrag = record("drag");
    button->onEndDrag = record("endDrag");
  }
  static PointerEventData Event(PointerButton b, int count = 1) {
    PointerEventData e;
    e.button = b;
    e.clickCount = count;
    return e;
  }

  engine::Node* node = nullptr;
  ButtonEx* button = nullptr;
  std::vector<std::string> calls;
};

TEST_F(ButtonExTest, TripleClickReportsLeftThenDoubleThenNothing) {
  // Counts 1 and 2 map to left and double, and 3 maps to neither, while onClick comes each time.
  for (int count : {1, 2, 3}) button->OnPointerClick(Event(PointerButton::Left, count));
  EXPECT_EQ(calls, (std::vector<std::string>{"onClick", "left", "onClick", "double", "onClick"}));
  EXPECT_EQ(button->eventData.clickCount, 3);  // the last event is kept even when unreported
}

TEST_F(ButtonExTest, ClicksGoByPointerButtonAfterTheStandardBehaviour) {
  struct Case {
    PointerButton button;
    int count;
    std::vector<std::string> expected;
  };
  // Middle and right clicks do not raise onClick, and a count of 2 still reports plain "right":
  // the count matters for the left button only.
  for (const auto& c : {Case{PointerButton::Middle, 1, {"middle"}}, Case{PointerButton::Right, 2, {"right"}},
                        Case{PointerButton::Left, 1, {"onClick", "left"}}}) {
    calls.clear();
    button->OnPointerClick(Event(c.button, c.count));
    EXPECT_EQ(calls, c.expected);
    EXPECT_EQ(button->eventData.button, c.button);
  }
}

TEST_F(ButtonExTest, OtherPointerEventsReachTheirCallbacks) {
  button->OnPointerEnter(Event(PointerButton::Left));
  button->OnPointerDown(Event(PointerButton::Left));
  button->OnBeginDrag(Event(PointerButton::Left));
  auto drag = Event(PointerButton::Left);
  drag.delta = {3, 4};
  button->OnDrag(drag);
  // Checked before the next event, which replaces the stored data.
  EXPECT_EQ(button->eventData.delta, (base::Vec2{3, 4}));
  button->OnEndDrag(Event(PointerButton::Left));
  button->OnPointerUp(Event(PointerButton::Left));
  button->OnPointerExit(Event(PointerButton::Left));
  EXPECT_EQ(calls, (std::vector<std::string>{"enter", "down", "beginDrag", "drag", "endDrag", "up", "exit"}));
}

TEST_F(ButtonExTest, NonInteractableButtonSkipsOnlyTheStandardClick) {
  button->interactable = false;
  button->OnPointerClick(Event(PointerButton::Left));
  // The flag holds back onClick alone, so a left-click handler that must respect a disabled button
  // has to check it itself.
  EXPECT_EQ(calls, (std::vector<std::string>{"left"}));
}

TEST_F(ButtonExTest, CloneStaysAnExtendedButton) {
  auto copy = node->Clone();
  auto* cloned = copy->GetComponent<ButtonEx>();
  ASSERT_NE(cloned, nullptr);
  // The type name shows that the clone was built as the derived class, not as a plain button.
  EXPECT_EQ(cloned->TypeName(), "ButtonEx");
}

}  // namespace
