/*
 * Plays the withdrawal flow as a small state machine that posts at most one tap per step, with
 * kInterval seconds of game time between steps. mPhase carries the flow across steps: a request
 * sent in one step is judged in a later one, when the dialog has none in flight. The turn is asked
 * for before the tap that opens the dialog, and a dialog already open is handled only after Adopt
 * accepts it. Results gather in mFacts, which Format prints.
 */
#include "CashOutBot.h"

#include <fmt/format.h>

#include "cashout/DialogWithDraw.h"
#include "cashout/WithdrawRules.h"
#include "data/records/DataManager.h"
#include "framework/ComponentEx.h"
#include "framework/DialogMgr.h"
#include "framework/PanelMgr.h"
#include "HeadlessTap.h"
#include "engine/Toggle.h"
#include "ProgressionBot.h"

std::string CashOutFacts::Format() const {
  std::string amountsText;
  for (const auto& a : amounts) amountsText += (amountsText.empty() ? "" : " ") + a;
  return fmt::format("wechat bound: {}\nwithdrawals: {}\nwithdrawn tiers (yuan): {}\nwithdrawals refused: {}\n",
                     bound ? "yes" : "no", withdrawals, amountsText.empty() ? "-" : amountsText, refused);
}

// Returns true when a tap was posted, not when it took effect. With a dialog name, only that
// dialog's subtree is searched; with null, the whole scene is.
bool CashOutBot::Click(const char* dialog, const char* button) {
  engine::Node* root = dialog ? mEngine.scene().FindNode(dialog) : nullptr;
  if (dialog && (!root || !root->ActiveInHierarchy())) return false;
  engine::Node* target = nullptr;
  auto find = [&](engine::Node& n) {
    if (!target && n.name() == button && n.ActiveInHierarchy()) target = &n;
  };
  if (root) {
    root->Walk(find);
  } else if (engine::Node* found = mEngine.scene().FindNode(button); found && found->ActiveInHierarchy()) {
    target = found;
  }
  if (!target) return false;
  PostTap(mEngine, *target);
  return true;
}

int CashOutBot::EligibleTier() const {
  auto* data = DataManager::Instance();
  const wire::WdConfig config = data->WdConfig();
  WithdrawFacts facts;
  // Step asks for a tier only when the player is bound, so binding is taken as given here.
  facts.bound = true;
  facts.balance = data->CurMoney();
  facts.streetLevel = data->StreetLevel();
  facts.activeDays = data->GetLoginDyas();
  facts.withdrawnToday = data->WithdrawCount();
  for (std::size_t i = 0; i < config.money_level.size(); ++i) {
    // A count of 0 marks a tier already withdrawn, which Step relies on when it judges an answer.
    if (config.money_level[i].count != 1) continue;
    if (!WithdrawRules::Check(config, i, facts)) return static_cast<int>(i);
  }
  return -1;
}

void CashOutBot::Tick() {
  if (!mActive || mEngine.time() < mNext) return;
  mNext = mEngine.time() + kInterval;
  Step();
}

void CashOutBot::Step() {
  auto* data = DataManager::Instance();
  mFacts.bound = !data->UserInfo().openid.value_or("").empty();
  constexpr auto kMe = DialogTurns::Player::CashOut;
  if (!DialogTurns::AnyOpen()) {
    mPhase = 0;
    PanelBase* shown = PanelMgr::Instance()->current();
    if (!shown || shown->type() != PanelName::PanelMain || !data->IsGuide() || ProgressionBot::GuideCoversStreet()) return;
    if (mEngine.time() < mNextLook) return;
    // An unbound player gets past this check, because the dialog is also where the login starts.
    if (mFacts.bound && EligibleTier() < 0) {
      mNextLook = mEngine.time() + kRecheck;
      return;
    }
    if (!mTurns.MayOpen(kMe)) return;  // asks again at the next step
    if (Click(nullptr, "Btn_WD")) mPhase = 1;
    else mTurns.Release(kMe);
    mNextLook = mEngine.time() + kRecheck;
    return;
  }
  DialogBase* top = DialogTurns::Top();
  if (!top || !mTurns.Adopt(kMe)) return;  // another player's dialog
  if (top->type() == DialogName::DialogWithDrawGo) {
    // The prompt leads to the withdrawal dialog, where the tiers are looked at as always.
    if (Click("DialogWithDrawGo", "Btn_GoWD")) mPhase = 1;
    return;
  }
  if (top->type() == DialogName::DialogComeBackTomorrow) {
    Click("DialogComeBackTomorrow", "Btn_Close");
    return;
  }
  auto* dialog = dynamic_cast<DialogWithDraw*>(top);
  if (!dialog) return;
  if (mPhase == 0) mPhase = 1;  // opened by someone else (the prompt, the guide)
  if (dialog->RequestInFlight()) return;
  if (mPhase == 2) {
    // The answer arrived: a retired tier is a success.
    const auto config = data->WdConfig();
    // The outcome is read from the refreshed config: if tier 2 was requested, a count of 0 there
    // is a success, and a count still at 1 is a refusal.
    const bool retired = mPendingTier < config.money_level.size() && config.money_level[mPendingTier].count == 0;
    if (retired) {
      ++mFacts.withdrawals;
      mFacts.amounts.push_back(mPendingAmount);
    } else {
      ++mFacts.refused;
    }
    mPhase = 1;
  }
  if (Click("DialogWithDraw", "Btn_WdSuccess")) return;  // a success panel is up
  if (!mFacts.bound) {
    // The first tap of an unbound player starts the WeChat login; the answer binds.
    if (mPhase == 1) {
      Click("DialogWithDraw", "Btn_wd");
      // Phase 3 keeps the login tap from being repeated at later steps while the player is still
      // unbound.
      mPhase = 3;
    }
    return;
  }
  const int tier = EligibleTier();
  if (tier < 0) {
    Click("DialogWithDraw", "Btn_Close");
    return;
  }
  // Selecting and withdrawing take separate steps: the toggle is posted now, and the withdraw tap
  // waits until a later step finds the dialog's index equal to the tier.
  if (dialog->index != tier) {
    // Select the tier's row (rows are named after their tier), as a tap on its toggle does.
    engine::Node* list = ComponentEx::SeachTrs(dialog->node(), "WdList");
    engine::Node* row = list ? list->FindChild(std::to_string(tier)) : nullptr;
    if (engine::Node* n = row ? row->FindChild("Toggle") : nullptr) {
      engine::Handle<engine::Node> handle(n);
      mEngine.PostInput([handle] {
        if (engine::Node* t = handle.Get()) {
          if (auto* toggle = t->GetComponent<engine::Toggle>()) toggle->SetIsOn(true);
        }
      });
    }
    return;
  }
  const auto config = data->WdConfig();
  if (Click("DialogWithDraw", "Btn_wd")) {
    mPhase = 2;
    // Tier and amount are kept because the answer is judged in a later step, when EligibleTier may
    // already point to another tier.
    mPendingTier = static_cast<std::size_t>(tier);
    mPendingAmount = config.money_level.at(mPendingTier).money.ToString();
  }
}
