// The floating amounts the main panel raises over a collected pile ("Prefabs/Path/RewardBg",
// "RevenueBg", "RedBagBg") are HUD nodes: instantiated under the panel's skin, they draw a
// background with the amount labels the panel fills in, inside the background.

#include "RenderFixture.h"

#include <vector>

#include "engine/TemplateLoader.h"

namespace rendertest {
namespace {

// Holds bare pointers, so path and labels have to be string literals or something else that
// outlives the test run.
struct FloatingCase {
  const char* path;
  std::vector<const char*> labels;  // the names the panel fills in
};

class FloatingAmountTest : public RenderTest, public ::testing::WithParamInterface<FloatingCase> {
 protected:
  // Pixels in the box that differ between two frames.
  static int Changed(const std::vector<render::Rgba>& a, const std::vector<render::Rgba>& b, int x0, int y0, int x1,
                     int y1) {
    int changed = 0;
    // The box is clamped to the 720x1280 frame, so a box reaching past the edge does not index
    // outside the vectors. The right and bottom edges are exclusive.
    for (int y = std::max(0, y0); y < std::min(1280, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(720, x1); ++x)
        changed += !(a[static_cast<size_t>(y) * 720 + x] == b[static_cast<size_t>(y) * 720 + x]);
    return changed;
  }
  // Copies the drawn canvas row by row, pixel (x, y) at y * 720 + x, so a frame can still be
  // compared after later draws.
  std::vector<render::Rgba> Frame() {
    Draw();
    std::vector<render::Rgba> f(720 * 1280);
    for (int y = 0; y < 1280; ++y)
      for (int x = 0; x < 720; ++x) f[static_cast<size_t>(y) * 720 + x] = Pixel(x, y);
    return f;
  }
};

TEST_P(FloatingAmountTest, DrawsItsBackgroundAndItsAmountsInsideIt) {
  const FloatingCase& c = GetParam();
  auto prototype = engine::TemplateLoader::Load(c.path);
  ASSERT_TRUE(prototype) << c.path;
  // The canvas gets a clone of the loaded prototype; shown is a plain pointer to that clone.
  engine::Node* shown = Canvas()->AdoptChild(prototype->Clone());
  ASSERT_TRUE(shown->hasRect()) << "placed by its anchored position, so it needs a rectangle";
  auto* background = shown->GetComponent<engine::Image>();
  ASSERT_NE(background, nullptr);
  ASSERT_NE(background->sprite, nullptr) << background->spritePath;
  shown->rect().anchoredPosition = {0, 0};  // over the canvas centre (360, 640)
  const base::Vec2 size = shown->rect().sizeDelta;
  // The box is the node's size centred on the canvas: a 200x60 background would span x 260 to 460
  // and y 610 to 670.
  const int x0 = static_cast<int>(360 - size.x / 2), x1 = static_cast<int>(360 + size.x / 2);
  const int y0 = static_cast<int>(640 - size.y / 2), y1 = static_cast<int>(640 + size.y / 2);

  // Taken before any label is filled: the baseline for every comparison below.
  const auto blank = Frame();
  EXPECT_GT(InkIn(x0, y0, x1, y1).count, size.x * size.y / 2) << "the background is drawn";
  std::vector<engine::Text*> texts;
  for (const char* name : c.labels) {
    engine::Node* label = nullptr;
    // Walk goes on after a hit, so the lambda keeps the first node of that name and ignores later
    // ones.
    shown->Walk([&](engine::Node& n) { label = label ? label : (n.name() == name ? &n : nullptr); });
    ASSERT_NE(label, nullptr) << name;
    auto* text = label->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr) << name;
    texts.push_back(text);
  }
  // One label at a time, emptied again after its frame is taken, so each difference belongs to a
  // single label.
  for (size_t i = 0; i < texts.size(); ++i) {
    texts[i]->SetText("0.0025");
    const auto filled = Frame();
    texts[i]->SetText("");
    SCOPED_TRACE(c.labels[i]);
    EXPECT_GT(Changed(blank, filled, x0, y0, x1, y1), 150) << "the amount is drawn over the background";
    // The box lies within the full frame, so the two counts are equal only if no pixel outside the
    // box changed.
    EXPECT_EQ(Changed(blank, filled, 0, 0, 720, 1280), Changed(blank, filled, x0, y0, x1, y1))
        << "nothing of the amount is drawn outside the background";
  }
  for (engine::Text* text : texts) text->SetText("0.0025");
  Draw();
  Shot(std::string("floating_") + shown->name());
}

INSTANTIATE_TEST_SUITE_P(Templates, FloatingAmountTest,
                         ::testing::Values(FloatingCase{"Prefabs/Path/RewardBg", {"RewardText", "RevenueText"}},
                                           FloatingCase{"Prefabs/Path/RevenueBg", {"RevenueText"}},
                                           FloatingCase{"Prefabs/Path/RedBagBg", {"RevenueText"}}),
                         [](const ::testing::TestParamInfo<FloatingCase>& p) {
                           // "Prefabs/Path/RewardBg" becomes "RewardBg": GoogleTest does not
                           // accept a slash in a parameter name.
                           return std::string(p.param.path).substr(std::string("Prefabs/Path/").size());
                         });

}  // namespace
}  // namespace rendertest
