/*
 * Checks the short text tips that LogicTips creates through AddTips, from their place on the Tips
 * layer to the moment they remove themselves. Each test gets the logic from LogicMgr, adds tips
 * and inspects the newest through LastTips. The timing test moves the engine clock forward by
 * hand, so its durations build on one another. Label widths come from a text measure that can be
 * replaced, whose default estimate has a table of cases here. The last test covers LogicMgr
 * itself, including its behaviour once the engine quits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewsFixture.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "framework/ComponentEx.h"
#include "framework/DialogMgr.h"
#include "framework/LayerMgr.h"
#include "framework/LogicMgr.h"
#include "framework/LogicTips.h"

using base::Vec3;
using viewstest::ViewsTest;

namespace {

class TipsTest : public ViewsTest {
 protected:
  LogicTips* tips() { return LogicMgr::GetInstance()->GetLogic<LogicTips>(); }
};

}  // namespace

TEST_F(TipsTest, ATipRisesOnTheTipsLayerAboveItsBackgroundThenFadesAndEndsItself) {
  tips()->AddTips("再收集3颗红心开启热卖");
  TipsView* view = tips()->LastTips();
  ASSERT_NE(view, nullptr);
  engine::Node* tip = view->node();
  // The tip destroys itself during the test, so its end is checked through the handle; the raw
  // pointer may not be used after that.
  const engine::Handle<engine::Node> alive(tip);
  EXPECT_EQ(tip->parent(), LayerMgr::GetInstance()->LayerNode(LayerType::Tips));
  EXPECT_EQ(tip->localPosition(), Vec3(0, 350, 0));
  EXPECT_EQ(view->Canvas->sortingOrder, 800);
  // The label sits one above the background sprite, which shares the root's 800, so the text is
  // drawn on top.
  EXPECT_EQ(view->Label->node()->GetComponent<engine::Canvas>()->sortingOrder, 801);
  EXPECT_EQ(view->TipsSprite->node()->GetComponent<engine::Canvas>()->sortingOrder, 800);
  EXPECT_EQ(view->Label->text, "再收集3颗红心开启热卖");
  EXPECT_FALSE(view->Icon->node()->activeSelf());
  // Ten CJK characters and one digit at 30 px: narrower than the 560 px label.
  EXPECT_EQ(view->Label->node()->rect().sizeDelta.x, 10 * 30 + 15);

  engine->RunFor(0.9);
  EXPECT_GT(tip->localPosition().y, 350);  // risen, still fully visible
  EXPECT_EQ(tip->GetComponent<engine::CanvasGroup>()->alpha, 1);
  engine->RunFor(0.5);
  EXPECT_TRUE(alive.IsAlive());  // fading
  // At 1.4 seconds the tip still exists. This brings the total to 1.5 seconds plus one fixed step,
  // which gives the last update room to finish the fade and destroy the node.
  engine->RunFor(0.1 + engine::Engine::kFixedStep);
  EXPECT_FALSE(alive.IsAlive());
  EXPECT_FALSE(DialogMgr::Instance()->IsShowDialog());
}

TEST_F(TipsTest, OnlyTheNotEnoughGoldTipOpensTheInvestmentDialog) {
  // The start of the longer message alone must not open the dialog.
  tips()->AddTips("金币不足");
  EXPECT_FALSE(DialogMgr::Instance()->IsShowDialog(DialogName::DialogInvestment));
  tips()->AddTips("金币不足，观看视频获取大量金币");
  EXPECT_TRUE(DialogMgr::Instance()->CheckDialog(DialogName::DialogInvestment));
  // Each call makes its own tip.
  EXPECT_EQ(LayerMgr::GetInstance()->LayerNode(LayerType::Tips)->ChildCount(), 2u);
}

TEST_F(TipsTest, AnIconIsShownAtItsNativeSizeAndALongTextKeepsTheLabelWidth) {
  auto icon = std::make_shared<engine::Sprite>();
  icon->width = 40;
  icon->height = 44;
  const std::string longText(60, 'x');  // 60 half-width characters, 900 px at 30 px
  tips()->AddTips(longText, icon);
  TipsView* view = tips()->LastTips();
  EXPECT_TRUE(view->Icon->node()->activeSelf());
  EXPECT_EQ(view->Icon->sprite, icon);
  EXPECT_EQ(view->Icon->node()->rect().sizeDelta, base::Vec2(40, 44));
  // The estimate of 60 * 15 = 900 px exceeds the label's 560 px, so the width stays at 560.
  EXPECT_EQ(view->Label->node()->rect().sizeDelta.x, 560);
}

TEST_F(TipsTest, TheDefaultMeasureCountsAFullEmPerCjkCharacterAndHalfPerAscii) {
  engine::Text box;
  box.fontSize = 20;
  struct Case {
    std::string text;
    float width;
  };
  // At size 20 a full-width character counts 20 and an ASCII one 10, so two CJK characters plus
  // "x2" give 40 + 20 = 60. The stray byte case gives 10 + 20 + 10 = 40. Its literal is split
  // because a b directly after \xE9 would be read as another hex digit.
  const std::vector<Case> cases = {
      {"", 0},
      {"abc", 30},
      {"金币", 40},
      {"金币x2", 60},
      {"\xF0\x9F\x92\xB0", 20},  // one four-byte character
      {"a\xE9" "b", 40},         // a stray byte counts as one full-width replacement
      {"\xE9\x87", 40},          // a cut sequence: each byte is a replacement
  };
  for (auto& c : cases) EXPECT_EQ(TipsView::EstimateTextWidth(c.text, box), c.width) << c.text.size();

  tips()->AddTips("abc");
  TipsView* view = tips()->LastTips();
  // This measure counts every byte as a full font size, so "abcd" gives 4 * 30 = 120 where the
  // default would give 60. That shows the replacement is in use.
  TipsView::SetTextMeasure([](std::string_view text, const engine::Text& b) { return static_cast<float>(text.size() * b.fontSize); });
  EXPECT_EQ(view->CalculateLengthOfText("abcd", view->Label), 4 * 30);
  // Without a label there is no font size to measure with, and the result is 0.
  EXPECT_EQ(view->CalculateLengthOfText("abcd", nullptr), 0);
}

TEST_F(TipsTest, LogicMgrKeepsOneLogicPerClassAndMakesNoneAfterTheQuitBegan) {
  LogicMgr* logic = LogicMgr::GetInstance();
  EXPECT_EQ(logic->node()->name(), "_LogicMgr");
  EXPECT_EQ(logic->GetLogic<LogicTips>(), logic->GetLogic<LogicTips>());
  // Asking repeatedly must not add another component to the manager's node.
  EXPECT_EQ(logic->node()->GetComponents<LogicTips>().size(), 1u);

  engine->Quit();
  EXPECT_TRUE(LogicMgr::IsDestroying());
  EXPECT_EQ(LogicMgr::GetInstance(), logic);  // the live one still answers
  // With the live instance gone after the quit began, GetInstance must return null instead of
  // creating a new manager during shutdown.
  engine->scene().DestroyImmediate(logic->node());
  EXPECT_EQ(LogicMgr::GetInstance(), nullptr);
}
