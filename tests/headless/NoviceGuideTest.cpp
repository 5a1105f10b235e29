// The novice guide in the real game against the embedded server: installed at start-up,
// walked through the mask by the headless player once per account, the welcome closed on
// its mask starting nothing, the farewell paying 800 gold once.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "HeadlessDays.h"
#include "data/records/DataManager.h"
#include "engine/AudioBackend.h"
#include "engine/Button.h"
#include "engine/RecordingAudioBackend.h"
#include "framework/DialogMgr.h"
#include "framework/PanelMgr.h"
#include "framework/StandIns.h"
#include "framework/ViewRegistry.h"
#include "progression/DialogTask.h"
#include "progression/NoviceControl.h"
#include "progression/NoviceStreetGuide.h"
#include "progression/ProgressionMainBinding.h"
#include "screens/MainPanelHooks.h"
#include "street/StreetHooks.h"
#include "HeadlessGameFixture.h"

namespace {

// Drives the novice guide in two ways: one case hands whole sessions to RunHeadlessDays, the
// others build a GameWorld on a virtual clock and step it by hand. AtTheWelcome takes such a world
// from start-up to the open DialogNovice, using Until to pump the engine while the embedded server
// answers. From there Named and ClickHandlers find and tap nodes, and RunFor gives dialogs time to
// open, close and pay before state is read. The fixture empties the data folder before each test,
// which is what makes the player a new one.
class NoviceGuideTest : public HeadlessGameFixture {
 protected:
  NoviceGuideTest() : HeadlessGameFixture("snack-novice") {}

  // Steps the world (letting server answers arrive) until `done`; false after 30 s.
  static bool Until(GameWorld& world, const std::function<bool()>& done) {
    // The limit is real time, while the engine steps a virtual clock, so a condition that stays
    // false ends the wait however far game time has run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      world.engine().Step();
      // Yields real time only while a request is in flight; otherwise virtual frames would race
      // ahead of the server's answer.
      if (world.requests().inFlight() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Asks once more, because the step that used up the time may also have met the condition.
    return done();
  }
  static engine::Node* Named(engine::Node* root, const char* name) {
    engine::Node* found = nullptr;
    // A null root gives null, so the result of FindNode can be passed in unchecked.
    if (root)
      root->Walk([&](engine::Node& n) {
        // The walk is not cut short, so the test on `found` is what keeps the first match when
        // several nodes share a name.
        if (!found && n.name() == name) found = &n;
      });
    return found;
  }
  // Calls the pointer handlers on the node directly, with no hit test, so a covered or off-screen
  // node reacts too. The ASSERT leaves only this helper: on a null node the failure is recorded
  // and the calling test carries on.
  static void ClickHandlers(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    for (auto& c : node->components())
      if (auto* h = dynamic_cast<engine::IPointerHandler*>(c.get())) h->OnPointerClick(engine::PointerEventData{});
  }
  // A new player at the welcome dialog.
  bool AtTheWelcome(GameWorld& world) {
    world.Start();
    if (!Until(world, [&] {
          engine::Node* vc = world.engine().scene().FindNode("Vc");
          return vc && vc->ActiveInHierarchy();
        }))
      return false;
    Named(world.engine().scene().FindNode("Vc"), "Btn_Go")->GetComponent<engine::Button>()->Click();
    // The dialog is not expected right after the click, so this is a second wait with 30 s of its
    // own.
    return Until(world, [&] { return DialogMgr::Instance()->IsShowDialog(DialogName::DialogNovice); });
  }
};

TEST_F(NoviceGuideTest, StartUpInstallsTheGuideHooksAndItsDialog) {
  // Start is not called here: building the world alone has to install the hooks and register the
  // dialog.
  GameWorld world(game, engine::Clock::Virtual(base::DateTime(2027, 2, 1, 12, 0, 0)));
  // Casting the address gives null for another class instead of throwing, so a wrong hook shows up
  // as a plain failed check.
  EXPECT_NE(dynamic_cast<NoviceStreetGuide*>(&StreetHooks::Instance()->Guide()), nullptr);
  EXPECT_NE(dynamic_cast<ProgressionMainBinding*>(&MainPanelHooks::Instance()->Progression()), nullptr);
  EXPECT_TRUE(ViewRegistry::HasDialog(DialogName::DialogNovice));
  EXPECT_FALSE(StandIns::Has("IStreetGuide"));
  EXPECT_FALSE(StandIns::Has("dialog DialogNovice"));
}

TEST_F(NoviceGuideTest, ANewPlayerWalksTheWholeGuideOnceAndAReturningPlayerSeesNoWelcome) {
  HeadlessOptions session;
  session.minutes = 3;
  HeadlessCalendar calendar;
  calendar.days = 2;
  calendar.start = base::DateTime(2027, 2, 1, 12, 0, 0);
  // Both sessions use the same data folder, so the second one continues the account the first one
  // left.
  const auto days = RunHeadlessDays(game, session, calendar);
  ASSERT_EQ(days.size(), 2u);
  const ProgressionFacts& first = days[0].summary.progression;
  EXPECT_EQ(first.guideStepReached, 7);
  EXPECT_TRUE(first.guideDone);
  // The farewell's 800 gold, on top of what the street paid (and before what the player bought).
  EXPECT_GE(days[0].summary.goldEnd + days[0].summary.economy.goldSpent, 800);
  // The next day the guide does not start again.
  EXPECT_EQ(days[1].summary.progression.guideStepReached, 0);
  // The step counts for one session and reads 0 when no step ran, while the done flag carries over
  // from the day before.
  EXPECT_TRUE(days[1].summary.progression.guideDone);
}

TEST_F(NoviceGuideTest, TheWelcomeClosedOnItsMaskStartsNoGuide) {
  GameWorld world(game, engine::Clock::Virtual(base::DateTime(2027, 2, 1, 12, 0, 0)));
  ASSERT_TRUE(AtTheWelcome(world));
  world.engine().RunFor(1);
  engine::Node* dialog = world.engine().scene().FindNode("DialogNovice");
  // The tap goes to the mask and not to Btn_Close, which is the button that starts the guide in
  // the farewell test.
  ClickHandlers(dialog->FindChild("DialogMask"));
  world.engine().RunFor(2);
  EXPECT_FALSE(DialogMgr::Instance()->IsShowDialog(DialogName::DialogNovice));
  EXPECT_FALSE(DataManager::Instance()->IsGuide());
  EXPECT_FALSE(NoviceControl::HasInstance());
}

TEST_F(NoviceGuideTest, TheFarewellPaysExactly800GoldOnceAndStepTextsStopAtFive) {
  GameWorld world(game, engine::Clock::Virtual(base::DateTime(2027, 2, 1, 12, 0, 0)));
  ASSERT_TRUE(AtTheWelcome(world));
  world.engine().RunFor(1);
  // Despite its name, closing the welcome with this button is what starts the guide: the
  // NoviceControl exists right after the tap and stands at step 1.
  ClickHandlers(Named(world.engine().scene().FindNode("DialogNovice"), "Btn_Close"));
  ASSERT_TRUE(NoviceControl::HasInstance());
  NoviceControl* guide = NoviceControl::Instance();
  EXPECT_EQ(guide->NoviceIndex(), 1);
  EXPECT_TRUE(DataManager::Instance()->IsGuide());
  world.engine().RunFor(1);

  guide->SetGuideText(5);
  // Copied, not referenced, because the next call could overwrite the text it is compared with.
  const std::string fifth = guide->GuideText->text;
  guide->SetGuideText(6);
  EXPECT_EQ(guide->GuideText->text, fifth);

  const int64_t before = DataManager::Instance()->Gold();
  // The argument 2 opens the same dialog as the farewell, so its Btn_Close now pays gold instead
  // of starting the guide.
  DialogMgr::Instance()->ShowDialog(DialogName::DialogNovice, MsgArgs{2});
  world.engine().RunFor(1);
  engine::Node* close = Named(world.engine().scene().FindNode("DialogNovice"), "Btn_Close");
  ClickHandlers(close);
  ClickHandlers(close);  // a second tap while the dialog closes
  world.engine().RunFor(2);
  // An exact sum, so a payment for each tap would fail here with before + 1600.
  EXPECT_EQ(DataManager::Instance()->Gold(), before + 800);
}

TEST_F(NoviceGuideTest, TheTaskDialogListsSixDailyRowsAndItsButtonClaimsADoneRow) {
  GameWorld world(game, engine::Clock::Virtual(base::DateTime(2027, 2, 1, 12, 0, 0)));
  ASSERT_TRUE(AtTheWelcome(world));
  world.engine().RunFor(1);
  // Set before the dialog opens, so that the row is already claimable when the list is first read.
  DataManager::Instance()->SetTodayCollectCount(15);  // five solicit uses taken: task 3 is done
  DialogMgr::Instance()->ShowDialog(DialogName::DialogTask);
  world.engine().RunFor(1);
  // The registered dialog is only the shell; the lists, the red dot and the rows belong to the
  // TaskControl it hands out.
  auto* shell = dynamic_cast<DialogTask*>(DialogMgr::Instance()->Find(DialogName::DialogTask));
  ASSERT_NE(shell, nullptr);
  TaskControl* dialog = shell->Control();
  ASSERT_NE(dialog, nullptr) << "the dialog's panel carries the task content";
  // A reference to the dialog's own list, so after the claim it shows the new order. The index
  // found below fits only the order before the claim.
  const std::vector<TaskData>& shown = dialog->EveryDayTasks;
  ASSERT_EQ(shown.size(), 6u);
  // The list's size stands for "not found", and the ASSERT_LT after the loop turns that into a
  // failure before the index is used.
  size_t solicit = shown.size();
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i].taskID == 3) solicit = i;
  ASSERT_LT(solicit, shown.size());
  EXPECT_EQ(shown[solicit].status, TaskStatus::done);
  EXPECT_TRUE(dialog->EveryDayRedDot->activeSelf());
  const int64_t before = DataManager::Instance()->Gold();
  ASSERT_NE(dialog->List(), nullptr);
  ASSERT_NE(dialog->List()->RowAt(static_cast<int>(solicit)), nullptr) << "the row is in view";
  ClickHandlers(dialog->List()->RowAt(static_cast<int>(solicit))->Find("BG/Btn_GetUpRed"));
  world.engine().RunFor(3);  // the gold flies to the counter
  // Indexed by task id, not by row: the row moves when it is claimed, the id does not.
  EXPECT_TRUE(DataManager::Instance()->EveryDayTaskIsComplete()[3]);
  EXPECT_EQ(DataManager::Instance()->Gold(), before + 3600);
  // The claimed row went to the end of the list, and its dot is out.
  EXPECT_EQ(shown.back().taskID, 3);
  EXPECT_EQ(shown.back().status, TaskStatus::complete);
  EXPECT_FALSE(dialog->EveryDayRedDot->activeSelf());
}

}  // namespace
