// The headless players' turns of the screen, on probe dialogs: which dialog is on top once
// the one shown last has closed, one player opening at a time with the longest waiter next,
// a turn freeing itself, and dialogs nobody deals with closed after a while (never the
// guide's, never by an idle player).

#include "DialogTurns.h"
#include "views/ViewsFixture.h"

namespace {

using Player = DialogTurns::Player;

class DialogTurnsTest : public viewstest::ViewsTest {
 protected:
  void Open(DialogName name) { DialogMgr::Instance()->ShowDialog(name); }
  bool IsOpen(DialogName name) const { return DialogMgr::Instance()->IsShowDialog(name); }
  void Run(DialogTurns& turns, double seconds) {
    const auto steps = static_cast<int64_t>(seconds / engine::Engine::kFixedStep + 0.5);
    for (int64_t i = 0; i < steps; ++i) {
      engine->Step();
      turns.Tick();
    }
  }
};

TEST_F(DialogTurnsTest, TheTopIsTheLastShownDialogStillOpenEvenWhenTheManagerHasNoCurrentOne) {
  Open(DialogName::DialogInvestment);
  Open(DialogName::DialogPromotion);
  DialogMgr::Instance()->HideDialog(DialogName::DialogPromotion);
  engine->Step();  // its object goes at the end of the frame
  ASSERT_FALSE(IsOpen(DialogName::DialogPromotion));
  EXPECT_EQ(DialogMgr::Instance()->current(), nullptr) << "the manager's current dialog is the one shown last";
  ASSERT_NE(DialogTurns::Top(), nullptr);
  EXPECT_EQ(DialogTurns::Top()->type(), DialogName::DialogInvestment);
  DialogMgr::Instance()->HideDialog(DialogName::DialogInvestment);
  EXPECT_EQ(DialogTurns::Top(), nullptr);
}

TEST_F(DialogTurnsTest, OnePlayerOpensAtATimeAndThePlayerThatWaitedLongestGoesNext) {
  DialogTurns turns(*engine, true);
  ASSERT_TRUE(turns.MayOpen(Player::Economy));
  EXPECT_FALSE(turns.MayOpen(Player::CashOut)) << "the turn is the economy's";
  Open(DialogName::DialogInvestment);
  Run(turns, 1);
  EXPECT_FALSE(turns.MayOpen(Player::Economy)) << "nobody opens a second dialog over the first, not even its holder";
  Run(turns, 1);
  EXPECT_FALSE(turns.MayOpen(Player::CashOut));

  DialogMgr::Instance()->HideDialog(DialogName::DialogInvestment);
  Run(turns, 0.5);
  EXPECT_FALSE(turns.MayOpen(Player::Economy)) << "the cash-out player has waited longer";
  EXPECT_EQ(turns.holder(), Player::None) << "the refused holder gives the turn back";
  EXPECT_TRUE(turns.MayOpen(Player::CashOut));
  EXPECT_EQ(turns.holder(), Player::CashOut);
}

TEST_F(DialogTurnsTest, ATurnWhoseTapOpenedNothingFreesItselfAndAPlayerThatStoppedAskingWaitsNoLonger) {
  DialogTurns turns(*engine, true);
  ASSERT_TRUE(turns.MayOpen(Player::Progression));
  EXPECT_FALSE(turns.MayOpen(Player::Economy));
  Run(turns, DialogTurns::kSettle + 0.5);
  EXPECT_EQ(turns.holder(), Player::None);
  // The economy asked once, long ago: the special player need not wait for it.
  Run(turns, DialogTurns::kForgetWaiter);
  EXPECT_TRUE(turns.MayOpen(Player::Special));
}

TEST_F(DialogTurnsTest, APlayerAdoptsOnlyADialogOfItsKindOnTop) {
  DialogTurns turns(*engine, true);
  Open(DialogName::DialogPromotion);
  EXPECT_FALSE(turns.Adopt(Player::Economy));
  EXPECT_TRUE(turns.Adopt(Player::Special));
  EXPECT_EQ(turns.holder(), Player::Special);
  EXPECT_FALSE(turns.MayOpen(Player::Special)) << "adopting is not opening another";
}

TEST_F(DialogTurnsTest, DialogsNobodyDealsWithAreClosedAfterAWhileButNeverTheGuideNorByAnIdlePlayer) {
  DialogTurns turns(*engine, true);
  // A notice no player handles.
  Open(DialogName::DialogStore);
  Run(turns, DialogTurns::kPatience - 1);
  EXPECT_TRUE(IsOpen(DialogName::DialogStore));
  Run(turns, 2);
  EXPECT_FALSE(IsOpen(DialogName::DialogStore));

  // A player's own dialog, adopted: it may stay up longer, but not for ever.
  Open(DialogName::DialogPromotion);
  ASSERT_TRUE(turns.Adopt(Player::Special));
  Run(turns, DialogTurns::kPatience + 1);
  EXPECT_TRUE(IsOpen(DialogName::DialogPromotion));
  Run(turns, DialogTurns::kStuck - DialogTurns::kPatience);
  EXPECT_FALSE(IsOpen(DialogName::DialogPromotion));

  Open(DialogName::DialogNovice);
  Run(turns, DialogTurns::kStuck + 1);
  EXPECT_TRUE(IsOpen(DialogName::DialogNovice)) << "the guide waits for its tap";
  DialogMgr::Instance()->HideDialog(DialogName::DialogNovice);

  DialogTurns idle(*engine, false);
  Open(DialogName::DialogStore);
  Run(idle, DialogTurns::kStuck + 1);
  EXPECT_TRUE(IsOpen(DialogName::DialogStore));
}

}  // namespace
