/*
 * Drives PanelMgr through panel switches and checks the shown panel, the lifecycle calls it
 * receives and the recorded history. SwitchingPanel is the entry point; the probe panels write
 * their callbacks to a shared journal, which the tests read through JournalOf. Some tests clear
 * that journal halfway, so that only the calls of the later switch are compared. Destruction of a
 * panel completes in an engine step, so tests that care about it call Step before looking.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewsFixture.h"
#include "engine/Canvas.h"
#include "framework/LayerMgr.h"
#include "framework/PanelMgr.h"

using viewstest::Journal;
using viewstest::PanelSetups;
using viewstest::ViewsTest;
using Lines = std::vector<std::string>;

namespace {

class PanelMgrTest : public ViewsTest {
 protected:
  PanelMgr& mgr() { return *PanelMgr::Instance(); }
  // Reduces the switch records to their panel types, oldest first, so a test can compare the whole
  // history in one line.
  std::vector<PanelName> History() {
    std::vector<PanelName> out;
    for (auto& r : mgr().switchRecoders()) out.push_back(r.panelType);
    return out;
  }
};

}  // namespace

TEST_F(PanelMgrTest, FirstShowInitialisesThePanelAndPutsItOnThePanelLayer) {
  std::vector<PanelName> switched;
  mgr().OnSwitchingPanelHandler = [&](PanelName p) { switched.push_back(p); };
  mgr().SwitchingPanel(PanelName::PanelMain, {7});

  PanelBase* panel = mgr().current();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->type(), PanelName::PanelMain);
  EXPECT_EQ(panel->node()->name(), "PanelMain");
  EXPECT_EQ(panel->panelArgs()[0].As<int>(), 7);
  // The order matters as much as the calls: a new panel is initialised before it starts showing.
  EXPECT_EQ(JournalOf("PanelMain:"), (Lines{"OnInit", "OnShowing", "OnShowed"}));
  EXPECT_EQ(panel->node()->parent(), LayerMgr::GetInstance()->LayerNode(LayerType::Panel));
  EXPECT_EQ(panel->node()->parent()->parent(), canvas);
  // The panel's root canvas sits exactly at the Panel layer's base order of 50.
  EXPECT_EQ(panel->node()->GetComponent<engine::Canvas>()->sortingOrder, 50);
  EXPECT_EQ(switched, (std::vector<PanelName>{PanelName::PanelMain}));
}

TEST_F(PanelMgrTest, SwitchingToTheShownPanelOnlyWarns) {
  mgr().SwitchingPanel(PanelName::PanelMain);
  PanelBase* first = mgr().current();
  Journal().clear();
  mgr().SwitchingPanel(PanelName::PanelMain);
  EXPECT_EQ(CountLog("试图切换场景至当前场景： PanelMain"), 1);
  EXPECT_EQ(mgr().current(), first);
  // A refused switch must not run any callback, not even a repeated OnShowing on the same panel.
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(History(), (std::vector<PanelName>{PanelName::PanelMain}));
}

TEST_F(PanelMgrTest, SwitchingAwayDestroysAPanelThatIsNotKept) {
  mgr().SwitchingPanel(PanelName::PanelLoading);
  // A handle can be asked whether its object is still alive; a raw pointer would dangle after the
  // step below.
  engine::Handle<PanelBase> loading(mgr().current());
  mgr().SwitchingPanel(PanelName::PanelMain);
  EXPECT_EQ(JournalOf("PanelLoading:"), (Lines{"OnInit", "OnShowing", "OnShowed", "OnHiding", "OnHided"}));
  // Three stages are told apart: right after the switch the panel is hidden and Find no longer
  // returns it, yet the object still exists. Only the engine step ends its life.
  EXPECT_FALSE(loading->node()->activeSelf());
  EXPECT_EQ(mgr().Find(PanelName::PanelLoading), nullptr);
  engine->Step();
  EXPECT_FALSE(loading.IsAlive());
  EXPECT_EQ(mgr().current()->type(), PanelName::PanelMain);
}

TEST_F(PanelMgrTest, AKeptPanelIsShownAgainWithItsNewArguments) {
  // Set before the first show, so the panel is already marked as kept when the switch to PanelMain
  // hides it.
  PanelSetups()[PanelName::PanelLoading].cache = true;
  mgr().SwitchingPanel(PanelName::PanelLoading, {1});
  PanelBase* loading = mgr().current();
  mgr().SwitchingPanel(PanelName::PanelMain);
  Journal().clear();
  mgr().SwitchingPanel(PanelName::PanelLoading, {2});
  // The step gives a pending destruction the chance to run, so the checks below would notice a
  // kept panel being destroyed after all.
  engine->Step();
  EXPECT_EQ(mgr().current(), loading);
  EXPECT_TRUE(loading->node()->activeSelf());
  EXPECT_EQ(loading->panelArgs()[0].As<int>(), 2);
  // No OnInit the second time: the same object is reused, and the new arguments arrive through
  // OnResetArgs between the two show callbacks.
  EXPECT_EQ(JournalOf("PanelLoading:"), (Lines{"OnShowing", "OnResetArgs", "OnShowed"}));
}

TEST_F(PanelMgrTest, BackShowsThePreviousPanelWithItsArgumentsOrWarnsWithoutOne) {
  mgr().SwitchingPanel(PanelName::PanelLoading, {"first"});
  // The history holds only PanelLoading itself at this point, so there is nothing to go back to
  // and the panel stays.
  mgr().SwitchingToPrevPanel();
  EXPECT_EQ(CountLog("Tip 切换至上一个场景时，没有上一个场景记录！请检查逻辑!"), 1);
  EXPECT_EQ(mgr().current()->type(), PanelName::PanelLoading);

  mgr().SwitchingPanel(PanelName::PanelMain);
  mgr().SwitchingToPrevPanel();
  EXPECT_EQ(mgr().current()->type(), PanelName::PanelLoading);
  // This panel was not marked as kept, so its argument has to come back with the switch and not
  // from a surviving object.
  EXPECT_EQ(mgr().current()->panelArgs()[0].As<std::string>(), "first");
  // Going back removes the PanelMain record and does not add a second one for PanelLoading;
  // otherwise repeated back steps would bounce between the two.
  EXPECT_EQ(History(), (std::vector<PanelName>{PanelName::PanelLoading}));
}

TEST_F(PanelMgrTest, SwitchToNoneClearsTheHistoryAndLeavesNoPanel) {
  mgr().SwitchingPanel(PanelName::PanelLoading);
  mgr().SwitchingPanel(PanelName::PanelMain);
  mgr().SwitchingPanel(PanelName::None);
  EXPECT_EQ(mgr().current(), nullptr);
  // The earlier records are gone, but the switch to None leaves a record of its own, so the
  // history has one entry and is not empty.
  EXPECT_EQ(History(), (std::vector<PanelName>{PanelName::None}));
}

TEST_F(PanelMgrTest, APanelWithoutARegisteredClassIsRefusedAndTheShownOneStays) {
  mgr().SwitchingPanel(PanelName::PanelLoading);
  PanelBase* loading = mgr().current();
  ViewRegistry::UnregisterPanel(PanelName::PanelMain);
  mgr().SwitchingPanel(PanelName::PanelMain);
  // The refusal comes before the shown panel is touched: it stays current and active, and the
  // history gains no record.
  EXPECT_EQ(CountLog("no panel class registered for PanelMain"), 1);
  EXPECT_EQ(mgr().current(), loading);
  EXPECT_TRUE(loading->node()->activeSelf());
  EXPECT_EQ(History(), (std::vector<PanelName>{PanelName::PanelLoading}));
}

TEST_F(PanelMgrTest, DestroyDropsTheHandlerTheHistoryAndThePanelMap) {
  int calls = 0;
  mgr().OnSwitchingPanelHandler = [&](PanelName) { ++calls; };
  mgr().SwitchingPanel(PanelName::PanelLoading);
  mgr().Destroy();
  EXPECT_TRUE(mgr().switchRecoders().empty());
  EXPECT_EQ(mgr().Find(PanelName::PanelLoading), nullptr);
  mgr().SwitchingPanel(PanelName::PanelMain);
  // The one call comes from the switch before Destroy; the switch after it finds no handler.
  EXPECT_EQ(calls, 1);
}
