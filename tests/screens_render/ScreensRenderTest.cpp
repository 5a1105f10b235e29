#include <gtest/gtest.h>

#include "ScreensRenderFixture.h"
#include "framework/DialogMgr.h"
#include "framework/DialogName.h"

using namespace screensrender;

namespace {
int Brightness(render::Rgba p) { return p.r + p.g + p.b; }
// The first node of that name under `root`, depth first.
engine::Node* Under(engine::Node* root, const char* name) {
  engine::Node* found = nullptr;
  root->Walk([&](engine::Node& n) {
    if (!found && n.name() == name) found = &n;
  });
  return found;
}
}  // namespace

TEST_F(ScreensRenderTest, LoadingPanelShowsItsProgressAndThenThePrompt) {
  ASSERT_TRUE(Until([&] { return engine->scene().FindNode("SliderExplain") != nullptr; }));
  Play(1.0);
  engine::Node* percent = engine->scene().FindNode("SliderExplain");
  EXPECT_GT(TextDrawnInItsBox(percent), 50) << "the percent text is drawn";
  // The title stands between the logo and the awning of the background picture, whose band
  // starts 540 pixels down the 1280: nothing of it is hidden under the band.
  engine::Node* title = engine->scene().FindNode("Title");
  Draw();
  const auto titleBox = BoxOf(title);
  ASSERT_TRUE(titleBox.has_value());
  EXPECT_LE(titleBox->y1, 540) << "the title reaches under the awning";
  EXPECT_GT(TextDrawnInItsBox(title), 500);
  Draw("loading");

  ASSERT_TRUE(UntilAgreementPrompt());
  engine::Node* accept = engine->scene().FindNode("Btn_Go");
  ASSERT_NE(accept, nullptr);
  EXPECT_GT(TextDrawnInItsBox(accept->FindChild("Text")), 50);
  Draw("agreement");
}

TEST_F(ScreensRenderTest, MainPanelDrawsItsBalancesAndButtonsOverTheStreet) {
  ASSERT_TRUE(EnterMainPanel());
  Play(60);  // the street fills

  const Frame frame = Draw("main");
  for (const char* name : {"Text_Gold_Num", "Text_Coupon_Num", "StreetLevelText", "StreetLevelTitle"})
    EXPECT_GT(TextDrawnInItsBox(engine->scene().FindNode(name)), 20) << name;
  engine::Node* shopButton = engine->scene().FindNode("Btn_Shop");
  ASSERT_NE(shopButton, nullptr);
  EXPECT_GT(TextDrawnInItsBox(shopButton->FindChild("Label")), 20);

  // The street is drawn under the HUD: the area between the top bar and the buttons is not
  // one flat colour.
  const render::Rgba first = At(frame, 360, 500);
  int different = 0;
  for (int y = 400; y < 900; y += 7)
    for (int x = 0; x < kWidth; x += 7) different += !(At(frame, x, y) == first);
  EXPECT_GT(different, 500);
}

TEST_F(ScreensRenderTest, SettingsDialogDrawsAboveTheStreetAndItsMaskDimsTheRest) {
  ASSERT_TRUE(EnterMainPanel());
  Play(5);
  const Frame before = Draw();

  DialogMgr::Instance()->ShowDialog(DialogName::DialogSettings);
  Play(1.0);  // the opening style has ended
  ASSERT_TRUE(DialogMgr::Instance()->IsShowDialog(DialogName::DialogSettings));
  const Frame after = Draw("settings");

  engine::Node* dialog = engine->scene().FindNode("DialogSettings");
  ASSERT_NE(dialog, nullptr);
  engine::Node* bg = Under(dialog, "Bg");
  ASSERT_NE(bg, nullptr);
  engine::Node* title = bg->FindChild("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_GT(TextDrawnInItsBox(title), 20);
  const auto box = BoxOf(bg);
  ASSERT_TRUE(box.has_value());

  // Outside the dialog the mask darkens what was there; inside, the dialog covers it.
  int darker = 0, samples = 0, changedInside = 0, insideSamples = 0;
  for (int y = 0; y < kHeight; y += 9)
    for (int x = 0; x < kWidth; x += 9) {
      if (box->Contains(x, y)) {
        ++insideSamples;
        changedInside += !(At(after, x, y) == At(before, x, y));
      } else if (Brightness(At(before, x, y)) > 60) {
        ++samples;
        darker += Brightness(At(after, x, y)) < Brightness(At(before, x, y));
      }
    }
  ASSERT_GT(samples, 100);
  EXPECT_GT(darker, samples * 9 / 10);
  EXPECT_GT(changedInside, insideSamples * 8 / 10);
}
