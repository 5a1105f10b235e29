/*
 * Drives the dialog manager through showing, hiding, queueing and destroying dialogs, and checks
 * the node tree, the sorting orders and the callbacks the dialogs write to a shared journal. A
 * test sets a dialog's style, mask and duration in the setup table before showing it, since they
 * take effect when the dialog is shown. Untweened dialogs open and close within the call; tweened
 * ones need the engine to run, so those tests stop the clock midway and just past the end. The
 * running order climbs by 10 with each dialog opened and falls back to 0 when the last one closes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewsFixture.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "framework/ButtonEx.h"
#include "framework/ComponentEx.h"
#include "framework/DialogMgr.h"
#include "framework/LayerMgr.h"
#include "framework/TweenAlpha.h"
#include "framework/TweenPosition.h"
#include "framework/TweenRotation.h"
#include "framework/TweenScale.h"

using base::Vec3;
using viewstest::DialogSetups;
using viewstest::Journal;
using viewstest::ViewsTest;
using Lines = std::vector<std::string>;
using S = DialogShowStyle;

namespace {

class DialogMgrTest : public ViewsTest {
 protected:
  DialogMgr& mgr() { return *DialogMgr::Instance(); }
  int RunningOrder() { return LayerMgr::GetInstance()->lastSortingOrder(); }
  // The dialog has to be open, because the result of Find is used unchecked. The answer is null
  // for a dialog whose mask style builds no mask.
  engine::Node* MaskOf(DialogName name) { return mgr().Find(name)->node()->FindChild("DialogMask"); }
};

}  // namespace

TEST_F(DialogMgrTest, ShowBuildsTheDialogOnTheDialogLayerWithItsMaskBehindTheSkin) {
  mgr().ShowDialog(DialogName::DialogStore, {3});
  DialogBase* dialog = mgr().Find(DialogName::DialogStore);
  ASSERT_NE(dialog, nullptr);
  engine::Node* holder = dialog->node();
  EXPECT_EQ(holder->name(), "DialogStore");
  EXPECT_EQ(holder->parent(), LayerMgr::GetInstance()->LayerNode(LayerType::Dialog));
  EXPECT_EQ(dialog->dialogArgs()[0].As<int>(), 3);
  // All three callbacks are there without a single engine step: with the default setup the dialog
  // opens inside ShowDialog.
  EXPECT_EQ(JournalOf("DialogStore:"), (Lines{"OnInit", "OnShowing", "OnShowed"}));
  EXPECT_EQ(mgr().current(), dialog);
  EXPECT_TRUE(mgr().CheckDialog(DialogName::DialogStore));
  EXPECT_EQ(mgr().DialogCount(), 1);
  EXPECT_EQ(mgr().dialogsDethList(), (std::vector<DialogBase*>{dialog}));

  // Mask first, skin last, so the skin draws over the mask.
  ASSERT_EQ(holder->ChildCount(), 2u);
  engine::Node* mask = holder->Child(0);
  EXPECT_EQ(mask->name(), "DialogMask");
  EXPECT_EQ(holder->Child(1), dialog->skin());
  EXPECT_EQ(mask->rect().sizeDelta, base::Vec2(720, 1280));
  EXPECT_EQ(dialog->skin()->rect().sizeDelta, base::Vec2(720, 1280));
  // The dialog's canvas takes 200 and its mask 199, one below, so the mask covers what lies under
  // the dialog but not the dialog. The running order then moves on to 210, which is where the next
  // dialog starts.
  EXPECT_EQ(holder->GetComponent<engine::Canvas>()->sortingOrder, 200);
  EXPECT_EQ(mask->GetComponent<engine::Canvas>()->sortingOrder, 199);
  EXPECT_EQ(RunningOrder(), 210);
}

TEST_F(DialogMgrTest, ShowingAnOpenDialogAgainReinitialisesTheSameObject) {
  mgr().ShowDialog(DialogName::DialogStore, {1});
  // A second dialog takes over as the current one, so the checks below can tell that showing the
  // store again brings it back to the front.
  mgr().ShowDialog(DialogName::DialogTask);
  engine::Node* first = mgr().Find(DialogName::DialogStore)->node();
  mgr().ShowDialog(DialogName::DialogStore, {2});
  EXPECT_EQ(mgr().Find(DialogName::DialogStore)->node(), first);
  EXPECT_EQ(mgr().DialogCount(), 2);
  // The open dialog runs its whole opening sequence a second time on the same node, so OnInit must
  // cope with being called on a dialog already set up. The new arguments replace the old ones.
  EXPECT_EQ(JournalOf("DialogStore:"), (Lines{"OnInit", "OnShowing", "OnShowed", "OnInit", "OnShowing", "OnShowed"}));
  EXPECT_EQ(mgr().Find(DialogName::DialogStore)->dialogArgs()[0].As<int>(), 2);
  EXPECT_TRUE(mgr().CheckDialog(DialogName::DialogStore));
  EXPECT_FALSE(mgr().CheckDialog(DialogName::DialogTask));
  EXPECT_EQ(canvas->GetComponentsInChildren<DialogBase>().size(), 2u);  // no second DialogStore
}

TEST_F(DialogMgrTest, MaskOpacityIsPointEightForThePromotionAndPointSixOtherwise) {
  for (auto [name, alpha] : {std::pair{DialogName::DialogPromotion, 0.8f}, std::pair{DialogName::DialogStore, 0.6f}}) {
    mgr().ShowDialog(name);
    auto* image = MaskOf(name)->GetComponent<engine::Image>();
    EXPECT_EQ(image->color, base::Color(0, 0, 0, alpha)) << DialogNameText(name);
  }
}

TEST_F(DialogMgrTest, HidingADialogThatIsNotOpenOnlyReportsIt) {
  mgr().ShowDialog(DialogName::DialogStore);
  // The opening callbacks are dropped so that anything found later was caused by the failed hide.
  Journal().clear();
  mgr().HideDialog(DialogName::DialogTask);
  EXPECT_EQ(CountLog("<color=#FF0000>Tip 关闭的 DialogTask 面板不存在!</color>"), 1);
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(mgr().DialogCount(), 1);
  // Hiding a dialog that is not open leaves the order alone; DestroyDialog in the same situation
  // lowers it by 10.
  EXPECT_EQ(RunningOrder(), 210);
}

TEST_F(DialogMgrTest, ClosingTheTopDialogLowersTheRunningOrderAndClosingTheLastResetsIt) {
  mgr().ShowDialog(DialogName::DialogStore);
  mgr().ShowDialog(DialogName::DialogTask);
  // Two dialogs starting from 200 bring the order to 220, and closing the top one takes back its
  // 10.
  ASSERT_EQ(RunningOrder(), 220);
  mgr().HideDialog(DialogName::DialogTask);
  EXPECT_EQ(RunningOrder(), 210);
  EXPECT_EQ(JournalOf("DialogTask:").back(), "OnHideDone");
  EXPECT_FALSE(mgr().IsShowDialog(DialogName::DialogTask));
  EXPECT_EQ(mgr().DialogCount(), 1);
  mgr().HideDialog(DialogName::DialogStore);
  // With no dialog left the order returns to 0, not to the base of 200, and the next dialog starts
  // from 200 again.
  EXPECT_EQ(RunningOrder(), 0);
  EXPECT_FALSE(mgr().IsShowDialog());
  // The manager forgets the dialog at once, but its node is looked up only after a step, when the
  // destruction has been carried out.
  engine->Step();
  EXPECT_EQ(engine->scene().FindNode("DialogStore"), nullptr);
}

TEST_F(DialogMgrTest, AMaskClickClosesTheDialogOnlyWithTheOpenMaskStyle) {
  // One dialog per mask style: Open gets a button that closes the dialog, None a picture that
  // merely takes the clicks, and Close no mask node at all.
  DialogSetups()[DialogName::DialogStore].mask = DialogMaskSytle::Open;
  DialogSetups()[DialogName::DialogTask].mask = DialogMaskSytle::None;
  DialogSetups()[DialogName::DialogNovice].mask = DialogMaskSytle::Close;
  mgr().ShowDialog(DialogName::DialogStore);
  mgr().ShowDialog(DialogName::DialogTask);
  mgr().ShowDialog(DialogName::DialogNovice);

  // The None mask absorbs clicks: it is a picture that takes them, with nothing behind.
  engine::Node* absorbing = MaskOf(DialogName::DialogTask);
  EXPECT_TRUE(absorbing->GetComponent<engine::Image>()->raycastTarget);
  EXPECT_EQ(absorbing->GetComponent<engine::Button>(), nullptr);
  EXPECT_EQ(MaskOf(DialogName::DialogNovice), nullptr);

  auto* closer = MaskOf(DialogName::DialogStore)->GetComponent<ButtonEx>();
  ASSERT_NE(closer, nullptr);
  engine::PointerEventData right;
  right.button = engine::PointerButton::Right;
  // A right click must not close the dialog; the default event that follows does.
  closer->OnPointerClick(right);
  EXPECT_TRUE(mgr().IsShowDialog(DialogName::DialogStore));
  closer->OnPointerClick({});
  EXPECT_FALSE(mgr().IsShowDialog(DialogName::DialogStore));
  EXPECT_TRUE(mgr().IsShowDialog(DialogName::DialogTask));
}

TEST_F(DialogMgrTest, ADialogWithoutARegisteredClassIsLoggedAndOnlyTheUnavailableTipShows) {
  // This dialog has no class registered in the tests, so the manager cannot create it. It must
  // leave nothing half built: no node, no count and no change in the running order, just the log
  // line and one tip on the tips layer.
  mgr().ShowDialog(DialogName::DialogSettings);
  EXPECT_EQ(CountLog("dialog not available: DialogSettings"), 1);
  EXPECT_EQ(LayerMgr::GetInstance()->LayerNode(LayerType::Tips)->ChildCount(), 1u);
  EXPECT_FALSE(mgr().IsShowDialog());
  EXPECT_EQ(mgr().DialogCount(), 0);
  EXPECT_EQ(engine->scene().FindNode("DialogSettings"), nullptr);
  EXPECT_EQ(RunningOrder(), 0);
}

TEST_F(DialogMgrTest, DestroyingADialogThatIsNotOpenOnlyAdjustsTheRunningOrder) {
  mgr().ShowDialog(DialogName::DialogStore);
  mgr().DestroyDialog(DialogName::DialogTask);
  // The order drops from 210 to 200 although nothing was destroyed, while the open store dialog
  // stays as it was.
  EXPECT_EQ(RunningOrder(), 200);
  EXPECT_TRUE(mgr().IsShowDialog(DialogName::DialogStore));
  mgr().DestroyDialog(DialogName::DialogStore);
  mgr().DestroyDialog(DialogName::DialogTask);
  // The second call finds no dialog at all, and the order ends at 0 instead of going negative.
  EXPECT_EQ(RunningOrder(), 0);
}

TEST_F(DialogMgrTest, EachStyleEndsInItsEndStateAndItsFinisherOpensAndCloses) {
  struct Case {
    // The flags name the tweens the style must put on the skin; a missing one and an extra one
    // both fail.
    S style;
    bool move, scale, turn, fade;
    Vec3 start;  // where the move begins (Someplace: anywhere on the skin)
  };
  // Moves from an edge start 1000 units from the centre along one axis, and all moves end at the
  // origin.
  const Vec3 top{0, 1000, 0}, down{0, -1000, 0}, left{-1000, 0, 0}, right{1000, 0, 0}, none{};
  // The style names follow a pattern: Alpha adds the fade to the style before it, Rotate adds the
  // turn, and the two Someplace styles both move and scale. Normal is the one row without any
  // tween.
  const std::vector<Case> cases = {
      {S::Normal, false, false, false, false, none},
      {S::NormalAlpha, false, false, false, true, none},
      {S::CenterToBig, false, true, false, false, none},
      {S::CenterToBigAlpha, false, true, false, true, none},
      {S::SomeplaceToBig, true, true, false, false, none},
      {S::SomeplaceToBigAlpha, true, true, false, true, none},
      {S::CenterToBigRotate, false, true, true, false, none},
      {S::CenterToBigRotateAlpha, false, true, true, true, none},
      {S::FromTop, true, false, false, false, top},
      {S::FromTopAlpha, true, false, false, true, top},
      {S::FromDown, true, false, false, false, down},
      {S::FromDownAlpha, true, false, false, true, down},
      {S::FromLeft, true, false, false, false, left},
      {S::FromLeftAlpha, true, false, false, true, left},
      {S::FromRight, true, false, false, false, right},
      {S::FromRightAlpha, true, false, false, true, right},
      {S::FromTopRotate, true, false, true, false, top},
      {S::FromTopRotateAlpha, true, false, true, true, top},
      {S::FromDownRotate, true, false, true, false, down},
      {S::FromDownRotateAlpha, true, false, true, true, down},
      {S::FromLeftRotate, true, false, true, false, left},
      {S::FromLeftRotateAlpha, true, false, true, true, left},
      {S::FromRightRotate, true, false, true, false, right},
      {S::FromRightRotateAlpha, true, false, true, true, right},
  };
  // This has to equal the duration in the dialog's setup, which the loop leaves as it is. Every
  // probe depends on it: 0.25 s must fall inside the animation, and 0.5 s plus one step just after
  // it.
  const float duration = 0.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    DialogSetups()[DialogName::DialogStore].style = c.style;
    Journal().clear();
    mgr().ShowDialog(DialogName::DialogStore);
    DialogBase* dialog = mgr().Find(DialogName::DialogStore);
    ASSERT_NE(dialog, nullptr);
    engine::Node* skin = dialog->skin();
    auto* move = skin->GetComponent<TweenPosition>();
    EXPECT_EQ(move != nullptr, c.move);
    EXPECT_EQ(skin->GetComponent<TweenScale>() != nullptr, c.scale);
    EXPECT_EQ(skin->GetComponent<TweenRotation>() != nullptr, c.turn);
    EXPECT_EQ(skin->GetComponent<TweenAlpha>() != nullptr, c.fade);
    // Without a tween the callbacks run inside ShowDialog and HideDialog, so for Normal the midway
    // checks already expect the final state.
    const bool tweened = c.style != S::Normal;
    const bool someplace = c.style == S::SomeplaceToBig || c.style == S::SomeplaceToBigAlpha;
    if (move && !someplace) {
      EXPECT_EQ(move->from, c.start);
    }
    // The random start lies within the 720 by 1280 skin, upper bounds excluded.
    if (move && someplace) {
      EXPECT_GE(move->from.x, 0);
      EXPECT_LT(move->from.x, 720);
      EXPECT_GE(move->from.y, 0);
      EXPECT_LT(move->from.y, 1280);
    }

    engine->RunFor(duration / 2);
    const Lines midway = tweened ? Lines{"OnInit", "OnShowing"} : Lines{"OnInit", "OnShowing", "OnShowed"};
    EXPECT_EQ(JournalOf("DialogStore:"), midway);
    // One step beyond the duration leaves room for rounding, as time advances in whole steps.
    engine->RunFor(duration / 2 + engine::Engine::kFixedStep);
    EXPECT_EQ(JournalOf("DialogStore:"), (Lines{"OnInit", "OnShowing", "OnShowed"}));
    // Whatever the style animated, the skin must rest at the centre, unscaled and upright; a
    // leftover offset would show as a misplaced dialog.
    EXPECT_EQ(skin->localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(skin->localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(skin->localEulerAngles(), Vec3(0, 0, 0));  // clockwise: 359 -> 0
    if (c.fade) {
      EXPECT_EQ(skin->GetComponent<engine::CanvasGroup>()->alpha, 1);
    }

    // The handle can still be asked after the node is destroyed, where a plain pointer would
    // dangle.
    const engine::Handle<engine::Node> holder(dialog->node());
    mgr().HideDialog(DialogName::DialogStore);
    // A tweened dialog stays findable until its closing animation ends, but Normal is gone as soon
    // as HideDialog returns.
    EXPECT_EQ(mgr().IsShowDialog(DialogName::DialogStore), tweened);
    engine->RunFor(duration / 2);
    EXPECT_EQ(mgr().IsShowDialog(DialogName::DialogStore), tweened);
    // Closing plays the scale backwards, so halfway it is below 1. The skin is touched only for
    // scaling styles, which are still alive here; under Normal it has been closed already.
    if (c.scale) {
      EXPECT_LT(skin->localScale().x, 1);
    }
    engine->RunFor(duration / 2 + engine::Engine::kFixedStep);
    EXPECT_FALSE(mgr().IsShowDialog(DialogName::DialogStore));
    EXPECT_FALSE(holder.IsAlive());
    EXPECT_EQ(JournalOf("DialogStore:").back(), "OnHideDone");
    EXPECT_EQ(mgr().DialogCount(), 0);
  }
}

TEST_F(DialogMgrTest, ACounterClockwiseTurnEndsAtItsFullAngle) {
  // The false is the clockwise flag. Turning this way the skin goes from 0 up to 359 degrees,
  // where the clockwise turn runs from 359 down to 0.
  DialogSetups()[DialogName::DialogStore] = {S::CenterToBigRotate, DialogMaskSytle::None, 0.5f, false, ""};
  mgr().ShowDialog(DialogName::DialogStore);
  engine->RunFor(0.25);
  engine::Node* skin = mgr().Find(DialogName::DialogStore)->skin();
  const float midway = skin->localEulerAngles().z;
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 359);
  // 0.25 + 0.3 s is past the 0.5 s duration, so the turn is over and stays at 359 without being
  // set to 0.
  engine->RunFor(0.3);
  EXPECT_EQ(skin->localEulerAngles(), Vec3(0, 0, 359));
}

TEST_F(DialogMgrTest, ACustomDialogIsToldToOpenAndCloseAndClosesItself) {
  DialogSetups()[DialogName::DialogStore].style = S::Custom;
  mgr().ShowDialog(DialogName::DialogStore);
  mgr().HideDialog(DialogName::DialogStore);
  engine->RunFor(1);
  // Even after a second there is no OnShowed and no OnHideDone: with the Custom style the manager
  // passes on the request and the dialog decides when it is finished.
  EXPECT_EQ(JournalOf("DialogStore:"), (Lines{"OnInit", "OnShowing", "OnCustomShow(open)", "OnCustomShow(close)"}));
  EXPECT_TRUE(mgr().IsShowDialog(DialogName::DialogStore));
  // The count drops when the close is requested, though the dialog can still be found. It leaves
  // for good when it calls CloseImmediate itself.
  EXPECT_EQ(mgr().DialogCount(), 0);
  mgr().Find(DialogName::DialogStore)->CloseImmediate();
  EXPECT_FALSE(mgr().IsShowDialog(DialogName::DialogStore));
  EXPECT_EQ(JournalOf("DialogStore:").back(), "OnHideDone");
}

TEST_F(DialogMgrTest, ASecondCloseDuringTheClosingStyleIsIgnored) {
  DialogSetups()[DialogName::DialogStore].style = S::CenterToBig;
  mgr().ShowDialog(DialogName::DialogStore);
  mgr().ShowDialog(DialogName::DialogTask);
  // 0.6 s lets the 0.5 s opening finish, so the hide below starts from a fully open dialog.
  engine->RunFor(0.6);
  mgr().HideDialog(DialogName::DialogStore);
  engine->RunFor(0.2);
  // The first hide already took the store off the count. Counting this one as well would leave 0
  // while the task dialog is still open.
  mgr().HideDialog(DialogName::DialogStore);
  EXPECT_EQ(mgr().DialogCount(), 1);
  // The first close is now 0.6 s old and therefore over. Had the second hide restarted it, just
  // 0.4 of its 0.5 s would have passed and the dialog would still be there.
  engine->RunFor(0.4);
  EXPECT_FALSE(mgr().IsShowDialog(DialogName::DialogStore));
  EXPECT_EQ(mgr().DialogCount(), 1);
  EXPECT_EQ(mgr().dialogsDethList().size(), 1u);
}

TEST_F(DialogMgrTest, ShowingADialogWhileItClosesCancelsTheClose) {
  DialogSetups()[DialogName::DialogStore].style = S::CenterToBig;
  mgr().ShowDialog(DialogName::DialogStore);
  engine->RunFor(0.6);
  mgr().HideDialog(DialogName::DialogStore);
  engine->RunFor(0.2);
  // The close is 0.2 s in, so the skin is partly shrunk. Showing the dialog now has to stop that
  // animation and also its ending, which would otherwise destroy the reopened dialog.
  mgr().ShowDialog(DialogName::DialogStore);
  // A full second outlasts both the rest of the cancelled close and the new opening, so a late
  // effect of either would show below.
  engine->RunFor(1);
  DialogBase* dialog = mgr().Find(DialogName::DialogStore);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->skin()->localScale(), Vec3(1, 1, 1));
  // The hide took the dialog off the count and the list, and showing it puts it back once, not
  // twice.
  EXPECT_EQ(mgr().DialogCount(), 1);
  EXPECT_EQ(mgr().dialogsDethList().size(), 1u);
  EXPECT_EQ(JournalOf("DialogStore:").back(), "OnShowed");
}

TEST_F(DialogMgrTest, QueuedRequestsAreShownOnceEachInRequestOrder) {
  // In this mode a dialog requested while another is open waits in a queue instead of opening over
  // it.
  DialogMgr::cache = true;
  mgr().ShowDialog(DialogName::DialogStore);
  mgr().ShowDialog(DialogName::DialogTask, {1});
  mgr().ShowDialog(DialogName::DialogNovice);
  mgr().ShowDialog(DialogName::DialogTask, {2});
  // Three requests came while the store was open but two are queued: the second one for the task
  // dialog is dropped, and the first keeps its place and its argument 1.
  EXPECT_EQ(mgr().cacheDialog().size(), 2u);
  EXPECT_FALSE(mgr().IsShowDialog(DialogName::DialogTask));

  // Closing the open dialog is what brings up the next in the queue, one per close.
  mgr().HideDialog(DialogName::DialogStore);
  EXPECT_TRUE(mgr().CheckDialog(DialogName::DialogTask));
  EXPECT_EQ(mgr().Find(DialogName::DialogTask)->dialogArgs()[0].As<int>(), 1);
  EXPECT_FALSE(mgr().IsShowDialog(DialogName::DialogNovice));
  mgr().HideDialog(DialogName::DialogTask);
  EXPECT_TRUE(mgr().CheckDialog(DialogName::DialogNovice));
  mgr().HideDialog(DialogName::DialogNovice);
  EXPECT_FALSE(mgr().IsShowDialog());
  EXPECT_TRUE(mgr().cacheDialog().empty());
}

TEST_F(DialogMgrTest, TheFinisherAloneDecidesWhenTheStyleEnds) {
  // The skin's template delays its fade and its scale; the style keeps those delays.
  WriteTemplate("UI/Dialog/DialogStore", R"({"name": "DialogStore", "components": [
      {"type": "TweenAlpha", "delay": 0.3}, {"type": "TweenScale", "delay": 0.2}]})");
  struct Case {
    S style;
    double showedAfter;  // seconds
  };
  // Each time is the finishing tween's delay plus the 0.5 s duration: 0.3 + 0.5 for a fade, 0.2 +
  // 0.5 for a scale, and 0.5 for a move, which the template does not delay. The other tweens may
  // still be running when OnShowed comes.
  const std::vector<Case> cases = {
      {S::NormalAlpha, 0.8},          // the fade finishes it
      {S::CenterToBigAlpha, 0.7},     // the scale finishes it, before the fade
      {S::CenterToBigRotateAlpha, 0.7},
      {S::SomeplaceToBigAlpha, 0.5},  // the move finishes it, before the delayed scale
      {S::FromLeftAlpha, 0.5},        // the move finishes it, before the delayed fade
      {S::FromRightRotateAlpha, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    // The skin path has to be given here, or the template with the delays would not be used.
    DialogSetups()[DialogName::DialogStore] = {c.style, DialogMaskSytle::None, 0.5f, true, "UI/Dialog/DialogStore"};
    Journal().clear();
    mgr().ShowDialog(DialogName::DialogStore);
    // The two probes bracket the expected moment: for 0.8 s, OnShowed must be missing at 0.75 s
    // and present at 0.85 s.
    engine->RunFor(c.showedAfter - 0.05);
    EXPECT_EQ(JournalOf("DialogStore:"), (Lines{"OnInit", "OnShowing"}));
    engine->RunFor(0.1);
    EXPECT_EQ(JournalOf("DialogStore:"), (Lines{"OnInit", "OnShowing", "OnShowed"}));
    // Destroying skips the closing animation, so the next case builds its skin and tweens afresh.
    mgr().DestroyDialog(DialogName::DialogStore);
  }
}

TEST(DialogNameTest, NamesRoundTripAndSkinPathsFollowTheTable) {
  // Walking the whole value range means a dialog added without a matching text fails here.
  for (int v = 0; v < kDialogNameCount; ++v) {
    const auto name = static_cast<DialogName>(v);
    EXPECT_EQ(DialogNameFromText(DialogNameText(name)), name) << v;
  }
  // DialogMask is the name of the mask node, not of a dialog, so it must not resolve to one.
  EXPECT_EQ(DialogNameFromText("DialogMask"), DialogName::None);
  EXPECT_EQ(DialogNameFromText("dialogstore"), DialogName::None);  // exact names only
  // Skins live under two folders, and an empty path stands for a dialog without a skin path in the
  // table.
  const std::vector<std::pair<DialogName, std::string>> paths = {
      {DialogName::DialogStore, "UI/Dialog/DialogStore"},
      {DialogName::DialogNovice, "UI/Dialog/DialogNovice"},
      {DialogName::DialogLoading, "Dialog/DialogLoading"},
      {DialogName::DialogNoNetwork, "Dialog/DialogNoNetwork"},
      {DialogName::DialogAdornment, ""},
      {DialogName::DialogGetRevenue, ""},
      {DialogName::None, ""},
  };
  for (auto& [name, path] : paths) EXPECT_EQ(DialogSkinPath(name), path) << DialogNameText(name);
}
