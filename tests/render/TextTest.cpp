// Texts as a player reads them: Chinese glyphs inside their box, colour and size tags drawn
// as colours and sizes (never as characters), the nine alignments, wrapping, and the width
// the game measures with.

#include "RenderFixture.h"

#include "framework/TipsView.h"
#include "render/FontLocator.h"
#include "render/RichText.h"

namespace rendertest {
namespace {

// Most tests here put labels on the canvas, draw one frame and judge the text by the bounding box
// and colours of its ink, so they need no reference pictures. Canvas y points up and pixel y down:
// a label at height 200 is centred on pixel row 440 of the 1280. Where two labels are compared,
// they sit in separate bands so that InkIn can measure each alone. The measuring test asks the
// renderer for widths without drawing, and the last tests call the markup parser directly and need
// no engine.
TEST_F(RenderTest, FontIsFoundAndHasEveryGlyphOfTheGamesTexts) {
  ASSERT_TRUE(renderer->text().ok()) << "font file: " << render::FontLocator::Find();
  // UTF-32 makes each loop step one whole character; in UTF-8 a Chinese character would arrive as
  // several bytes.
  const std::u32string sample = U"欢迎来到小吃街！金币不足，观看视频获取大量金币。提现0.30元 ¥ 1/15 100% 今日签到";
  for (char32_t c : sample) EXPECT_TRUE(renderer->text().HasGlyph(c)) << "U+" << std::hex << static_cast<uint32_t>(c);
}

TEST_F(RenderTest, ChineseTextDrawsInsideItsRectangleOnly) {
  Label(Canvas(), "Title", {400, 80}, {0, 0}, "欢迎来到小吃街");
  Draw();
  Shot("text_chinese");
  const Ink inside = InkIn(160, 600, 560, 680);
  EXPECT_GT(inside.count, 500);
  // Equal counts for the box and the whole frame mean that every inked pixel lies in the box.
  EXPECT_EQ(InkIn(0, 0, 720, 1280).count, inside.count) << "no ink outside the box";
}

TEST_F(RenderTest, ColourTagsColourTheTextAndAreNotDrawn) {
  // Same characters with and without markup: the same ink, the tagged part in red.
  Label(Canvas(), "Plain", {600, 80}, {0, 200}, "金币AB金币");
  Label(Canvas(), "Tagged", {600, 80}, {0, -200}, "金币<color=#FF0000>AB</color>金币");
  Draw();
  Shot("text_colour_tags");
  const Ink plain = InkIn(0, 400, 720, 480), tagged = InkIn(0, 800, 720, 880);
  EXPECT_EQ(tagged.width(), plain.width()) << "the tags take no room";
  EXPECT_EQ(tagged.minX, plain.minX);
  int red = 0, white = 0;
  // Ink bounds are inclusive, hence <= here, whereas the ranges given to InkIn exclude their end.
  for (int y = tagged.minY; y <= tagged.maxY; ++y)
    for (int x = tagged.minX; x <= tagged.maxX; ++x) {
      const render::Rgba p = Pixel(x, y);
      // Only strongly coloured pixels count, so the blended edges of glyphs are neither red nor
      // white.
      red += p.r > 200 && p.g < 40 && p.b < 40;
      white += p.r > 200 && p.g > 200 && p.b > 200;
    }
  EXPECT_GT(red, 20);
  EXPECT_GT(white, 20);
}

TEST_F(RenderTest, SizeTagsDrawLarger) {
  Label(Canvas(), "Small", {600, 200}, {0, 300}, "大", 20);
  Label(Canvas(), "Large", {600, 200}, {0, -300}, "<size=60>大</size>", 20);
  Draw();
  const Ink small = InkIn(0, 240, 720, 440), large = InkIn(0, 840, 720, 1040);
  ASSERT_GT(small.count, 0);
  // The tag asks for three times the base size of 20; requiring more than double leaves room for
  // rounding.
  EXPECT_GT(large.height(), small.height() * 2);
}

TEST_F(RenderTest, AlignmentPlacesTheTextInTheRightNinth) {
  // A 600 x 300 box at the centre: x 60..660, y 490..790.
  for (int a = 0; a < 9; ++a) {
    engine->scene().Clear();
    // A new canvas is needed for each alignment, as Canvas() would otherwise hand back the node
    // from the cleared scene.
    canvasRoot = nullptr;
    Label(Canvas(), "Label", {600, 300}, {0, 0}, "小吃", 40)->alignment = static_cast<engine::TextAnchor>(a);
    Draw();
    const Ink ink = InkIn(0, 0, 720, 1280);
    ASSERT_GT(ink.count, 0) << a;
    // The middle of the ink is sorted into thirds of the box, split at x 260 and 460 and at y 590
    // and 690. Value 5, for example, must give column 5 % 3 = 2 and row 5 / 3 = 1, the right end
    // of the middle row.
    const int column = (ink.minX + ink.maxX) / 2 < 260 ? 0 : (ink.minX + ink.maxX) / 2 < 460 ? 1 : 2;
    const int row = (ink.minY + ink.maxY) / 2 < 590 ? 0 : (ink.minY + ink.maxY) / 2 < 690 ? 1 : 2;
    EXPECT_EQ(column, a % 3) << "alignment " << a;
    EXPECT_EQ(row, a / 3) << "alignment " << a;
    EXPECT_GE(ink.minX, 60);
    EXPECT_LE(ink.maxX, 660);
  }
}

TEST_F(RenderTest, LongTextWrapsInsideTheBoxWidth) {
  Label(Canvas(), "One", {600, 100}, {0, 300}, "金币不足", 40);
  Label(Canvas(), "Wrapped", {200, 400}, {0, -200}, "金币不足，观看视频获取大量金币", 40);
  Draw();
  Shot("text_wrap");
  const Ink one = InkIn(0, 290, 720, 390), wrapped = InkIn(0, 640, 720, 1040);
  EXPECT_LE(wrapped.width(), 200);
  EXPECT_GE(wrapped.minX, 260);
  // Fifteen characters of about 40 pixels need 600, three times the box's 200. The gaps between
  // the lines bring the total above three times the ink height of a single line.
  EXPECT_GT(wrapped.height(), one.height() * 3) << "three lines of five characters";
}

TEST_F(RenderTest, ClosingPunctuationNeverStartsALine) {
  // Four characters fill the 170 px box (x 275..445); the comma after them takes the fourth
  // character down with it instead of opening the second line alone.
  Label(Canvas(), "Tip", {170, 300}, {0, 0}, "金币不足，看看", 40)->alignment = engine::TextAnchor::UpperLeft;
  Draw();
  Shot("text_punctuation");
  const Ink all = InkIn(0, 0, 720, 1280);
  // The band starts at the topmost ink rather than the box edge, so it does not depend on the
  // space the font leaves above its glyphs.
  const Ink firstLine = InkIn(0, all.minY, 720, all.minY + 40);
  const Ink secondLineStart = InkIn(275, firstLine.maxY + 4, 275 + 40, all.maxY + 1);
  // Four characters take about 160 of the 170 pixels and the comma would need 200. With the fourth
  // moved down, the first line ends near 120, below the limit of 125.
  EXPECT_LT(firstLine.maxX, 275 + 125) << "three characters on the first line";
  // A comma's ink is far lower than a character's, so the height of the first 40 pixels tells
  // which of them starts the line.
  EXPECT_GT(secondLineStart.height(), 25) << "a full character, not a comma, starts the second line";
}

TEST_F(RenderTest, OutlineColourSurroundsTheGlyphsWithoutMovingThem) {
  Label(Canvas(), "Plain", {400, 100}, {0, 300}, "+100", 48);
  Label(Canvas(), "Outlined", {400, 100}, {0, -300}, "+100", 48)->outlineColor = {1, 0, 0, 1};
  Draw();
  Shot("text_outline");
  const Ink plain = InkIn(0, 290, 720, 390), outlined = InkIn(0, 890, 720, 990);
  ASSERT_GT(plain.count, 0);
  // Dividing by 2.0 keeps half pixels, which matter with a tolerance of one pixel.
  EXPECT_NEAR((outlined.minX + outlined.maxX) / 2.0, (plain.minX + plain.maxX) / 2.0, 1.0) << "same centre";
  // Four extra pixels of width around the same centre mean about two on either side.
  EXPECT_GE(outlined.width(), plain.width() + 4);
  int red = 0, white = 0;
  for (int y = outlined.minY; y <= outlined.maxY; ++y)
    for (int x = outlined.minX; x <= outlined.maxX; ++x) {
      const render::Rgba p = Pixel(x, y);
      red += p.r > 200 && p.g < 60;
      white += p.r > 200 && p.g > 200 && p.b > 200;
    }
  EXPECT_GT(red, 50);
  // White must remain too, or an outline painted over the glyphs would pass.
  EXPECT_GT(white, 50);
}

TEST_F(RenderTest, LatinWordsWrapAtSpaces) {
  Label(Canvas(), "Words", {300, 400}, {0, 0}, "snack street open", 40)->alignment = engine::TextAnchor::UpperLeft;
  Draw();
  const Ink all = InkIn(0, 0, 720, 1280);
  // "snack street" does not fit in 300 px at 40 px; each word starts its own line.
  EXPECT_EQ(all.minX, InkIn(0, all.minY, 720, all.minY + 30).minX);
  // Three lines have two line steps between the first and the last, about 80 pixels at this size
  // before the last line's own ink is added.
  EXPECT_GT(all.height(), 80);
}

TEST_F(RenderTest, MeasuredWidthIsTheSumOfAdvancesAndIsWhatTipsUse) {
  const float one = renderer->MeasureText("金", 30), two = renderer->MeasureText("金币", 30);
  EXPECT_GT(one, 20);
  // Widths have to add up exactly, so no pair of characters is moved closer together or further
  // apart.
  EXPECT_FLOAT_EQ(two, renderer->MeasureText("币", 30) + one);
  EXPECT_GT(renderer->MeasureText("金币", 60), two * 1.8f);
  engine::Text box;
  box.fontSize = 30;
  // The estimate counts each of the two characters as a full font size: 2 x 30 = 60.
  EXPECT_FLOAT_EQ(TipsView::EstimateTextWidth("金币", box), 60) << "the framework's estimate before installation";
  renderer->InstallTextMeasure();
  TipsView view;
  EXPECT_FLOAT_EQ(view.CalculateLengthOfText("金币", &box), two);
  // Destroying the renderer must also withdraw the measure it installed, so that a later TipsView
  // falls back to the estimate instead of calling a renderer that is gone.
  renderer.reset();  // a gone renderer measures nothing any more
  TipsView after;
  EXPECT_FLOAT_EQ(after.CalculateLengthOfText("金币", &box), TipsView::EstimateTextWidth("金币", box));
}

// One parser case: the input, the text of each expected run in order, and which of the runs are
// red.
struct Markup {
  const char* text;
  std::vector<std::string> runs;
  std::vector<int> redRuns;  // indexes of runs in #FF0000
};

class RichTextParse : public ::testing::TestWithParam<Markup> {};

TEST_P(RichTextParse, SplitsRunsAndKeepsMalformedTagsAsText) {
  const Markup& m = GetParam();
  const auto runs = render::RichText::Parse(m.text);
  // The counts must agree before the loop, which indexes the expected runs with the parsed ones'
  // index.
  ASSERT_EQ(runs.size(), m.runs.size()) << m.text;
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].text, m.runs[i]) << m.text;
    const bool red = runs[i].color && runs[i].color->r == 1 && runs[i].color->g == 0;
    // This checks both directions: a listed run must be red and an unlisted one must not be.
    EXPECT_EQ(red, std::find(m.redRuns.begin(), m.redRuns.end(), static_cast<int>(i)) != m.redRuns.end()) << m.text << " #" << i;
  }
}

// In the nested case the inner closing tag returns to green, so only run 1 of g, r, g is red. A
// valid tag left open lasts to the end of the text, while a stray closing tag or a bad value stays
// as text, along with the closing tag of a refused opening. Tags with nothing between them produce
// no empty run.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParse,
    ::testing::Values(Markup{"plain", {"plain"}, {}},
                      Markup{"a<color=#FF0000>b</color>c", {"a", "b", "c"}, {1}},
                      Markup{"<color=#FF0000><size=40>x</size>y</color>", {"x", "y"}, {0, 1}},
                      Markup{"<color=#00FF00>g<color=#FF0000>r</color>g</color>", {"g", "r", "g"}, {1}},
                      Markup{"<color=#FF0000>open to the end", {"open to the end"}, {0}},
                      Markup{"a</color>b", {"a</color>b"}, {}},
                      Markup{"<color=red>x</color>", {"x"}, {0}},
                      Markup{"<color='red'>x</color>", {"x"}, {0}},
                      Markup{"<color=\"#FF0000\">x</color>", {"x"}, {0}},
                      Markup{"<color='red>x", {"<color='red>x"}, {}},
                      Markup{"<color=reddish>x</color>", {"<color=reddish>x</color>"}, {}},
                      Markup{"<colour=#FF0000>x", {"<colour=#FF0000>x"}, {}},
                      Markup{"1 < 2 > 0", {"1 < 2 > 0"}, {}},
                      Markup{"<size=0>x</size>", {"<size=0>x</size>"}, {}},
                      Markup{"<b>粗</b>体", {"粗", "体"}, {}}));

TEST(RichTextSize, SizeTagsCarryTheirSize) {
  const auto runs = render::RichText::Parse("a<size=50>b</size>");
  ASSERT_EQ(runs.size(), 2u);
  // A run outside any size tag carries no size at all, rather than a default one.
  EXPECT_FALSE(runs[0].size);
  EXPECT_EQ(runs[1].size, 50);
  EXPECT_EQ(render::RichText::Strip("<b>粗</b><i>斜</i><color=#123456>色</color>"), "粗斜色");
}

}  // namespace
}  // namespace rendertest
