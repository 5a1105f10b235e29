/*
 * Arbitrates which player may act on the screen and closes dialogs that stay up too long. MayOpen
 * and Adopt set mHolder; Release clears it, as does Tick once the screen has been quiet for
 * kSettle seconds. mBusySince times that quiet spell, while mWaiting remembers refused players so
 * that the longest waiting goes first.
 */
#include "DialogTurns.h"

#include "HeadlessTap.h"
#include "framework/ComponentEx.h"
#include "framework/DialogMgr.h"

DialogBase* DialogTurns::Top() {
  auto* dialogs = DialogMgr::Instance();
  const std::vector<DialogBase*> shown = dialogs->dialogsDethList();
  if (!shown.empty()) return shown.back();
  // Only dialogs on their way out are left: they still cover the screen until destroyed.
  for (int v = 1; v < kDialogNameCount; ++v)
    if (DialogBase* open = dialogs->Find(static_cast<DialogName>(v))) return open;
  return nullptr;
}

bool DialogTurns::AnyOpen() { return DialogMgr::Instance()->IsShowDialog(); }

DialogTurns::Player DialogTurns::HandlerOf(DialogName dialog) {
  switch (dialog) {
    case DialogName::DialogNovice:
    case DialogName::DialogStreetUpLevelSuccess:
    case DialogName::DialogSignIn: return Player::Progression;
    case DialogName::DialogAdornmentUp:
    case DialogName::DialogStaff:
    case DialogName::DialogDishes:
    case DialogName::DialogClearTable:
    case DialogName::DialogReception:
    case DialogName::DialogRevenueDouble:
    case DialogName::DialogAutoService:
    case DialogName::DialogSolicitCustomer:
    case DialogName::DialogInvestment: return Player::Economy;
    case DialogName::DialogSpecialCustomer:
    case DialogName::DialogPromotion: return Player::Special;
    case DialogName::DialogWithDraw:
    case DialogName::DialogWithDrawGo:
    case DialogName::DialogComeBackTomorrow: return Player::CashOut;
    default: return Player::None;
  }
}

// A turn held by another player also counts as free once it has gone quiet: taken at 100 with
// nothing opened, it is open to others from 103.
bool DialogTurns::Free(Player who) const {
  if (mHolder == Player::None || mHolder == who) return true;
  return !AnyOpen() && mEngine.time() - mBusySince >= kSettle;
}

bool DialogTurns::MayOpen(Player who) {
  const double now = mEngine.time();
  auto refuse = [&] {
    auto [it, added] = mWaiting.try_emplace(who, now, now);
    if (!added) {
      // A gap in asking loses the place in the queue: asks at 10, 11 and 15 leave a gap of 4,
      // above 2.5, so the wait counts from 15.
      if (now - it->second.second > kForgetWaiter) it->second.first = now;  // it had stopped asking
      it->second.second = now;
    }
    return false;
  };
  if (AnyOpen() || !Free(who)) return refuse();
  const auto mine = mWaiting.find(who);
  // A player without a current wait counts from now, so it yields to anyone already waiting.
  const double mySince = mine != mWaiting.end() && now - mine->second.second <= kForgetWaiter ? mine->second.first : now;
  for (const auto& [other, times] : mWaiting)
    if (other != who && now - times.second <= kForgetWaiter && times.first < mySince) {
      Release(who);  // nothing of its own is up: the one waiting longer goes next
      return refuse();
    }
  mWaiting.erase(who);
  mHolder = who;
  mBusySince = now;
  return true;
}

bool DialogTurns::Adopt(Player who) {
  DialogBase* top = Top();
  if (!top || HandlerOf(top->type()) != who) return false;
  // Takes the turn even from another holder, since the dialog on top decides who must act.
  if (mHolder != who) {
    mHolder = who;
    mBusySince = mEngine.time();
    mWaiting.erase(who);
  }
  return true;
}

void DialogTurns::Release(Player who) {
  if (mHolder == who) mHolder = Player::None;
}

void DialogTurns::Tick() {
  const double now = mEngine.time();
  DialogBase* top = Top();
  if (top) mBusySince = now;
  else if (mHolder != Player::None && now - mBusySince >= kSettle) mHolder = Player::None;

  // The clock restarts whenever another dialog comes on top, so one that is uncovered again gets
  // its full patience.
  if (top != mWatched.Get()) {
    mWatched = top;
    mWatchedSince = now;
  }
  if (!top || !mClosesDialogs || top->type() == DialogName::DialogNovice) return;
  const Player handler = HandlerOf(top->type());
  const double patience = handler != Player::None && handler == mHolder ? kStuck : kPatience;
  if (now - mWatchedSince < patience) return;
  CloseTop(*top);
  // Gives the close time to work; otherwise it would be repeated at the next step.
  mWatchedSince = now;
}

void DialogTurns::CloseTop(DialogBase& top) {
  if (engine::Node* close = ComponentEx::SeachTrs(top.node(), "Btn_Close"); close && close->ActiveInHierarchy())
    PostTap(mEngine, *close, TapEvents::DownThenClick);
  else
    top.Close();
}
