/*
 * Checks how TextLine turns a text's layout into underlines and handles clicks on the text. The
 * first two tests call the static calculations directly on a hand-made layout. The others put a
 * Text and a TextLine on one node and step the engine, with FakeLayout standing in as the layout
 * source. A test changes the fake's layout, runs one step, then inspects the sprites and child
 * nodes that the component has built.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Button.h"
#include "engine/EngineFixture.h"
#include "framework/TextLine.h"

using engine::TextAnchor;
using Layout = TextLine::Layout;

namespace {

// Two lines: "abcd" from x 5 and "efg" below it, then the caret after the last character.
Layout TwoLines() {
  Layout l;
  // Each line gives the index of its first character and its height, so the second line starts at
  // character 4.
  l.lines = {{0, 30}, {4, 30}};
  // The y of 0 and -30 are the tops of the two lines. The underline's y is this top less the line
  // height.
  l.characters = {{5, 0}, {15, 0}, {25, 0}, {35, 0}, {5, -30}, {15, -30}, {25, -30}, {35, -30}};
  return l;
}

class FakeLayout : public TextLine::ILayout {
 public:
  // Ignores which text asks, so a clone would get the same layout. Null stands for a text that has
  // not been laid out yet.
  const Layout* LayoutOf(const engine::Text&) override { return ready ? &layout : nullptr; }
  bool ready = false;
  Layout layout;
};

class TextLineTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TextLine::SetLayoutSource(&fake);
    node = engine->scene().CreateRoot("Link");
    label = node->AddComponent<engine::Text>();
    label->fontSize = 30;
    label->color = base::Color(1, 0, 0, 1);
    label->alignment = TextAnchor::UpperLeft;
    underline = node->AddComponent<TextLine>();
  }
  void TearDown() override {
    // The source is set for the whole class and points into this fixture, so it must be cleared
    // before the fixture is destroyed.
    TextLine::SetLayoutSource(nullptr);
    EngineTest::TearDown();
  }

  FakeLayout fake;
  engine::Node* node = nullptr;
  engine::Text* label = nullptr;
  TextLine* underline = nullptr;
};

TEST(TextLineWidthTest, LineEndsBeforeTheCaretJumpsBackOrAtTheEndOfTheText) {
  const auto chars = TwoLines().characters;
  struct Case {
    int start;
    float width;
  };
  // Width is the last x before the jump back less the first: from 0 it is 35 - 5 = 30, since
  // character 4 returns to 5. Start 8 is one past the end and must give 0.
  for (const auto& c : {Case{0, 30}, Case{4, 30}, Case{6, 10}, Case{7, 0}, Case{8, 0}}) {
    EXPECT_EQ(TextLine::LineWidth(chars, c.start), c.width) << "start " << c.start;
  }
}

TEST(TextLineUnderlinesTest, HeightComesFromTheFontSizeAndPivotFromTheAlignment) {
  engine::Text label;
  label.color = base::Color(0, 1, 0, 0.5f);
  const Layout layout = TwoLines();
  struct Case {
    int fontSize;
    float height;
  };
  // The expected heights are a tenth of the font size rounded down, but at least 1: 28 gives 2,
  // and 9 gives 1 rather than 0.
  for (const auto& c : {Case{28, 2}, Case{35, 3}, Case{10, 1}, Case{9, 1}, Case{1, 1}}) {
    label.fontSize = c.fontSize;
    EXPECT_EQ(TextLine::Underlines(label, layout)[0].height, c.height) << "font size " << c.fontSize;
  }

  // Indexed by the numeric value of TextAnchor: left, centre, right within a row, rows from upper
  // to lower.
  const base::Vec2 pivots[] = {{0, 1}, {0.5f, 1}, {1, 1}, {0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {0, 0}, {0.5f, 0}, {1, 0}};
  for (int a = 0; a < 9; ++a) {
    label.alignment = static_cast<TextAnchor>(a);
    EXPECT_EQ(TextLine::Underlines(label, layout)[0].privot, pivots[a]) << "alignment " << a;
  }

  const auto lines = TextLine::Underlines(label, layout);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].position, base::Vec3(5, -60, 0));  // below the line's first character
  EXPECT_EQ(lines[1].color, label.color);
}

TEST_F(TextLineTest, BuildsOnceLaidOutAndRebuildsWhenTheCharacterCountChanges) {
  node->AddChild("Old");
  engine->RunSteps(1);
  EXPECT_FALSE(underline->isInitUnderline);  // nothing laid out yet
  EXPECT_EQ(node->ChildCount(), 1u);

  fake.ready = true;
  fake.layout = TwoLines();
  engine->RunSteps(1);
  ASSERT_EQ(underline->lines.size(), 2u);
  EXPECT_TRUE(underline->isInitUnderline);
  EXPECT_EQ(underline->curCharacterCount, 8);
  ASSERT_EQ(node->ChildCount(), 2u);  // every earlier child is gone
  EXPECT_EQ(node->Child(0)->name(), "underline0");
  EXPECT_EQ(node->Child(1)->name(), "underline1");

  auto* first = underline->lines[0];
  // A line followed by another gets 20 extra, while the last keeps its measured 30.
  EXPECT_EQ(first->sprite->width, 30 + 20);  // reaching over to the next line
  EXPECT_EQ(first->sprite->height, 3);
  EXPECT_EQ(first->node()->rect().sizeDelta, (base::Vec2{50, 3}));
  EXPECT_EQ(first->node()->rect().pivot, (base::Vec2{0, 1}));
  EXPECT_EQ(first->node()->rect().anchoredPosition, (base::Vec2{5, -30}));
  EXPECT_EQ(first->color, label->color);
  EXPECT_EQ(underline->lines[1]->sprite->width, 30);

  engine->RunSteps(1);  // same layout: the same underlines
  EXPECT_EQ(underline->lines[0], first);

  fake.layout.lines.pop_back();
  // Cutting to 4 leaves just the first line's characters. The changed count is what triggers the
  // rebuild.
  fake.layout.characters.resize(4);
  engine->RunSteps(1);
  ASSERT_EQ(underline->lines.size(), 1u);
  EXPECT_EQ(node->ChildCount(), 1u);
  EXPECT_EQ(underline->curCharacterCount, 4);
}

TEST_F(TextLineTest, CentredLinesSitAtZeroAndRightAlignedOnesAtTheirEnd) {
  fake.ready = true;
  fake.layout = TwoLines();
  struct Case {
    TextAnchor alignment;
    float x;
  };
  // The added characters extend the second line only, so the first still measures 30 and its
  // right-aligned x is 5 + 30 = 35, without the extra 20.
  for (const auto& c : {Case{TextAnchor::MiddleLeft, 5}, Case{TextAnchor::LowerCenter, 0}, Case{TextAnchor::UpperRight, 35}}) {
    label->alignment = c.alignment;
    fake.layout.characters.push_back({45, -30});  // a new count forces a rebuild
    engine->RunSteps(1);
    ASSERT_FALSE(underline->lines.empty());
    EXPECT_EQ(underline->lines[0]->node()->rect().anchoredPosition.x, c.x);
  }
}

TEST_F(TextLineTest, ClickingTheTextCallsTheClickEvent) {
  engine->RunSteps(1);
  // The test adds no button itself, and no layout is ready, so clicking must work before any
  // underline exists.
  auto* button = node->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr);
  button->Click();  // nothing set: nothing happens
  int clicks = 0;
  underline->SetClickEvent([&] { ++clicks; });
  button->Click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(TextLineTest, CopyPointsAtItsOwnTextAndUnderlines) {
  fake.ready = true;
  fake.layout = TwoLines();
  engine->RunSteps(1);
  auto copy = node->Clone();
  auto* copied = copy->GetComponent<TextLine>();
  ASSERT_NE(copied, nullptr);
  // Pointers copied as they stand would still lead to the original node's text and underlines.
  EXPECT_EQ(copied->text, copy->GetComponent<engine::Text>());
  ASSERT_EQ(copied->lines.size(), 2u);
  EXPECT_EQ(copied->lines[0]->node()->parent(), copy.get());
}

}  // namespace
