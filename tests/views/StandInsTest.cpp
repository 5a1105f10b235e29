/*
 * Checks the StandIns registry, which lists the features that currently run on a placeholder.
 * Entries come from live StandIn marks, from default hooks that carry such a mark, and from
 * dialogs that have a skin but no registered class. The last test follows the path a player sees:
 * DialogMgr cannot open the dialog, so a tip is shown and the reporter is called. The registry,
 * the reporter and the dialog registrations are shared between tests, so each test has to leave
 * them as it found them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ViewsFixture.h"
#include "framework/DialogMgr.h"
#include "framework/LayerMgr.h"
#include "framework/LogicMgr.h"
#include "framework/LogicTips.h"
#include "framework/StandIns.h"

using viewstest::ProbeDialog;
using viewstest::ViewsTest;

namespace {

class StandInsTest : public ViewsTest {
 protected:
  // The reporter set by a test captures a local vector by reference, so it must be dropped before
  // another test can trigger it. The dialog is unregistered because one test registers a probe
  // class for it. The base teardown runs last.
  void TearDown() override {
    StandIns::SetReporter(nullptr);
    ViewRegistry::UnregisterDialog(DialogName::DialogWithDrawRecord);
    ViewsTest::TearDown();
  }
  static const std::string kRecordKey;
};
// Dialog entries are keyed by the prefix followed by the dialog's name.
const std::string StandInsTest::kRecordKey = std::string(StandIns::kDialogPrefix) + "DialogWithDrawRecord";

// A minimal interface whose base version already answers 0, so the default and the real hook
// differ only in the mark that StandInDefault carries.
struct Hook {
  virtual ~Hook() = default;
  virtual int Answer() { return 0; }
};

}  // namespace

TEST_F(StandInsTest, AnEntryIsListedWhileAnyOfItsMarksLives) {
  auto first = std::make_unique<StandIn>("test seam", "test feature", "does nothing");
  EXPECT_TRUE(StandIns::Has("test seam"));
  // The copy raises the count for this key to two, so destroying the first mark leaves the entry
  // listed.
  auto copy = std::make_unique<StandIn>(*first);
  first.reset();
  EXPECT_TRUE(StandIns::Has("test seam")) << "a copy is a mark of its own";
  copy.reset();
  EXPECT_FALSE(StandIns::Has("test seam"));
  // Removing what is not there leaves the count alone for a later mark.
  StandIns::Remove("test seam");
  // If the removal above had pushed the count to -1, this mark would only bring it back to 0 and
  // the entry would stay hidden.
  StandIn again("test seam", "test feature", "does nothing");
  EXPECT_TRUE(StandIns::Has("test seam"));
}

TEST_F(StandInsTest, ADefaultHookIsListedUntilTheRealOneReplacesIt) {
  std::shared_ptr<Hook> slot = std::make_shared<StandInDefault<Hook>>("Hook", "hooks", "answers 0");
  EXPECT_TRUE(StandIns::Has("Hook"));
  EXPECT_EQ(slot->Answer(), 0);
  // The assignment releases the last owner of the default hook, and its mark goes with it.
  slot = std::make_shared<Hook>();
  EXPECT_FALSE(StandIns::Has("Hook"));
}

TEST_F(StandInsTest, DialogsWithASkinButNoClassAreListedUntilRegistered) {
  ViewRegistry::UnregisterDialog(DialogName::DialogWithDrawRecord);
  EXPECT_TRUE(StandIns::Has(kRecordKey));
  // The probe classes of the fixture count as registered.
  EXPECT_FALSE(StandIns::Has(std::string(StandIns::kDialogPrefix) + "DialogStore"));
  // Names without a skin are never opened by the game and never listed.
  EXPECT_FALSE(StandIns::Has(std::string(StandIns::kDialogPrefix) + "DialogGetRevenue"));
  EXPECT_FALSE(StandIns::Has(std::string(StandIns::kDialogPrefix) + "None"));

  ViewRegistry::RegisterDialog<ProbeDialog>(DialogName::DialogWithDrawRecord);
  EXPECT_FALSE(StandIns::Has(kRecordKey));

  const StandInEntry novice = StandIns::DialogEntry(DialogName::DialogNovice);
  EXPECT_EQ(novice.feature, "novice guide");
  EXPECT_NE(novice.behaviour.find("skips the guide"), std::string::npos) << novice.behaviour;
}

TEST_F(StandInsTest, TheListIsSortedAndEachLineNamesSeamFeatureAndBehaviour) {
  // Created in reverse order, so a list kept in order of creation would fail the check.
  StandIn b("b seam", "feature b", "does b");
  StandIn a("a seam", "feature a", "does a");
  const auto list = StandIns::List();
  // Other entries, such as unregistered dialogs, may be listed too, so neighbours are compared
  // instead of the full content.
  for (size_t i = 1; i < list.size(); ++i) EXPECT_LE(list[i - 1].key, list[i].key);
  const auto lines = StandIns::Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "a seam (feature a): does a"), lines.end());
}

TEST_F(StandInsTest, OpeningADialogWithoutItsClassShowsTheTipAndReportsIt) {
  ViewRegistry::UnregisterDialog(DialogName::DialogWithDrawRecord);
  std::vector<StandInEntry> reported;
  StandIns::SetReporter([&](const StandInEntry& e) { reported.push_back(e); });

  DialogMgr::Instance()->ShowDialog(DialogName::DialogWithDrawRecord);

  // The failed open must leave no trace in DialogMgr, neither a shown dialog nor a raised count.
  EXPECT_FALSE(DialogMgr::Instance()->IsShowDialog());
  EXPECT_EQ(DialogMgr::Instance()->DialogCount(), 0);
  TipsView* tip = LogicMgr::GetInstance()->GetLogic<LogicTips>()->LastTips();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->Label->text, StandIns::kUnavailableTip);
  EXPECT_EQ(tip->node()->parent(), LayerMgr::GetInstance()->LayerNode(LayerType::Tips));
  // Asserted, not just expected, because the lines below index the first entry.
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].key, kRecordKey);
  EXPECT_EQ(reported[0].feature, "cash-out");
}
