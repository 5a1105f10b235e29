/*
 * Runs the withdrawal page: the player picks a tier, sees the progress toward it and asks for the
 * payout. A row click travels as W_D_ITEM_CHECK to OnToggleCheck, which sets index, and both
 * UpdateTxPage and Wd read the tier at that index. Wd checks the rules, sends one request at a
 * time and hands the reply to OnAnswer, which books a success and refreshes the page. Balance,
 * counters and tier configuration live in the shared managers, so a payout can be booked even
 * after the dialog is gone.
 */
#include "cashout/DialogWithDraw.h"

#include <fmt/format.h>

#include "ads/AdManager.h"
#include "analytics/DotManager.h"
#include "cashout/WithdrawRules.h"
#include "data/ErrorTableMgr.h"
#include "data/ProfileManager.h"
#include "data/records/DataManager.h"
#include "data/records/WdNetData.h"
#include "engine/Button.h"
#include "framework/ComponentEx.h"
#include "framework/DialogMgr.h"
#include "framework/MsgDispatcher.h"
#include "framework/LogicMgr.h"
#include "framework/LogicTips.h"
#include "framework/MsgNameDefine.h"
#include "framework/SoundManager.h"
#include "host/AndroidManager.h"
#include "net/client/CommHttpManager.h"
#include "net/clock/TimeUtils.h"

namespace {
constexpr int32_t kTierWithdrawal = 1;  // wd_type of a tier of the withdrawal configuration
}

void DialogWithDraw::OnInitFront() {
  DialogBase::OnInitFront();
  SetGameDefaults(DialogName::DialogWithDraw);
}

void DialogWithDraw::OnInitSkinFront() { SetMainSkinPath(DialogSkinPath(DialogName::DialogWithDraw)); }

void DialogWithDraw::Tip(const std::string& text) {
  if (auto* logic = LogicMgr::GetInstance()) logic->GetLogic<LogicTips>()->AddTips(text);
}

void DialogWithDraw::OnInit(const MsgArgs& args) {
  DialogBase::OnInit(args);
  ErrorTableMgr::Instance()->ReadTable();
  DotManager::Instance()->sendEvent("withdraw_page_show");
  auto* data = DataManager::Instance();
  // The network copy is used only while DataManager holds no tiers. Replacing a filled
  // configuration here would undo the counts that BookSuccess has lowered.
  if (data->WdConfig().money_level.empty()) data->SetWdConfig(WdNetData::Instance()->mWdConfig);

  engine::Node* root = node();
  m_WithdrawTitle = ComponentEx::SeachTrs<engine::Text>(root, "TjTitle");
  m_Slider = ComponentEx::SeachTrs<engine::Slider>(root, "SliderProgress");
  m_Progress = ComponentEx::SeachTrs<engine::Text>(root, "Progress");
  m_CurrentMoney = ComponentEx::SeachTrs<engine::Text>(root, "Text_CurrentMoney");
  m_SCurrentMoney = ComponentEx::SeachTrs<engine::Text>(root, "Text_SCurrent");
  m_InfoTf = ComponentEx::SeachTrs(root, "TxHis");
  m_TxSuccessMoney = ComponentEx::SeachTrs<engine::Text>(root, "Tx_SuccessMoney");
  m_TxSuccessContentObj = ComponentEx::SeachTrs(root, "TxSuccessContent");
  m_WdButton = ComponentEx::SeachTrs(root, "Btn_wd");
  index = 0;
  UpdateMoney();

  // Cancelling comes before registering; the other way round could drop the handlers just added.
  CancelLogicMsg(MsgNameDefine::W_D_ITEM_CHECK, true);
  CancelLogicMsg(MsgNameDefine::EVENT_LOGIN, true);
  RegisterMsg(MsgNameDefine::W_D_ITEM_CHECK, MsgCallback::Bind(this, &DialogWithDraw::OnToggleCheck));
  RegisterMsg(MsgNameDefine::EVENT_LOGIN, MsgCallback::Bind(this, &DialogWithDraw::LoginCallback));

  if (AdManager::InterstitialChance(data->GetConfig().tixian_inter_gailv)) {
    AdManager::Instance()->showInterPicAd(nullptr, RewardLocation::Withdraw_Show);
  }

  // The row callback holds a handle instead of a raw pointer, so a click that arrives after the
  // dialog is gone is ignored. The row's node name carries the tier index as text, which
  // OnToggleCheck parses.
  const engine::Handle<DialogWithDraw> self(this);
  mContainer = std::make_unique<WdContainer>(ComponentEx::SeachTrs(root, "WdList"), [self](engine::Node* row) {
    if (DialogWithDraw* dialog = self.Get()) dialog->SendMsg(MsgNameDefine::W_D_ITEM_CHECK, MsgArgs{row->name()});
  });
  mContainer->UpdatePage(data->WdConfig());
  UpdateTxPage();
}

// Both messages are bound to this object, so they are cancelled before it goes away.
void DialogWithDraw::OnDestroy() {
  CancelLogicMsg(MsgNameDefine::W_D_ITEM_CHECK, true);
  CancelLogicMsg(MsgNameDefine::EVENT_LOGIN, true);
  mContainer.reset();
}

// Shows the balance twice: in yuan with two decimals, and multiplied by 10,000 without decimals. A
// balance of 12.34 gives 12.34元 and 123400.
void DialogWithDraw::UpdateMoney() {
  const base::Decimal money = DataManager::Instance()->CurMoney();
  if (m_CurrentMoney) m_CurrentMoney->text = money.Format(2) + "元";
  if (m_SCurrentMoney) m_SCurrentMoney->text = (money * base::Decimal::FromInt64(10000)).Format(0);
}

void DialogWithDraw::OnToggleCheck(const MsgArgs& args) {
  SoundManager::Instance()->PlaySounds(kClickSound);
  if (args.empty()) return;
  try {
    // If the text is not a number, stoi throws before the assignment and the previous selection
    // stays. A number outside the tier list is still stored; UpdateTxPage and Wd check the range
    // themselves.
    index = std::stoi(args[0].As<std::string>());
  } catch (const std::exception&) {
    return;
  }
  UpdateTxPage();
}

void DialogWithDraw::UpdateTxPage() {
  // This local object must outlive the tier reference taken from it below.
  const wire::WdConfig config = DataManager::Instance()->WdConfig();
  if (index < 0 || static_cast<std::size_t>(index) >= config.money_level.size()) return;
  const wire::WdMoneyLevel& tier = config.money_level[static_cast<std::size_t>(index)];
  auto* data = DataManager::Instance();
  if (m_WithdrawTitle) {
    m_WithdrawTitle->text = tier.days != 0 ? fmt::format("累计活跃{0}天即可提现", tier.days)
                                           : fmt::format("小吃街等级到达{0}级即可提现", tier.shop_level);
  }
  // The type selects the measure: nonzero compares login days with tier.days, zero compares the
  // street level with tier.shop_level.
  const bool large = tier.type != 0;
  const int32_t have = large ? data->GetLoginDyas() : data->StreetLevel();
  const int32_t need = large ? tier.days : tier.shop_level;
  // With 3 of 7 reached the slider gets about 0.43 and the text reads 3/7. A requirement of zero
  // or less counts as met, which also avoids dividing by zero.
  if (m_Slider) m_Slider->SetValue(need > 0 ? static_cast<float>(have) / static_cast<float>(need) : 1.0f);
  if (m_Progress) m_Progress->text = fmt::format("{0}/{1}", have, need);
}

// Does nothing when the button is absent, so mInFlight, not the disabled button, is what blocks a
// second request.
void DialogWithDraw::SetWdEnabled(bool enabled) {
  if (!m_WdButton) return;
  if (auto* button = m_WdButton->GetComponent<engine::Button>()) button->interactable = enabled;
}

void DialogWithDraw::Wd() {
  if (mInFlight) return;  // the answer of the request already sent decides
  auto* data = DataManager::Instance();
  const wire::WdConfig config = data->WdConfig();
  if (index < 0 || static_cast<std::size_t>(index) >= config.money_level.size()) return;
  // Copied, because the reply arrives after this function and its config may be gone.
  const wire::WdMoneyLevel tier = config.money_level[static_cast<std::size_t>(index)];
  const std::string amount = tier.money.ToString();
  auto* dot = DotManager::Instance();
  // Sent before the rules are checked, so refused attempts are counted as well.
  dot->sendEvent("cashpage_click_apply", DottingType::Tga, {{"withdraw_id", amount}, {"cash_amount", amount}});

  WithdrawFacts facts;
  // A missing openid and an empty one both count as not bound.
  facts.bound = !data->UserInfo().openid.value_or("").empty();
  facts.balance = data->CurMoney();
  facts.streetLevel = data->StreetLevel();
  facts.activeDays = data->GetLoginDyas();
  facts.withdrawnToday = data->WithdrawCount();
  if (auto refusal = WithdrawRules::Check(config, static_cast<std::size_t>(index), facts)) {
    // A refusal without a reason key ends the attempt silently, with no event, tip or dialog.
    if (refusal->reasonKey.empty()) return;
    dot->sendEvent("withdraw_no_reason", DottingType::Tga, {{refusal->reasonKey, refusal->reasonText}});
    switch (refusal->action) {
      case WithdrawRefusal::Action::Login: AndroidManager::Instance()->Login(); break;
      case WithdrawRefusal::Action::ComeBackTomorrow: DialogMgr::Instance()->ShowDialog(DialogName::DialogComeBackTomorrow); break;
      case WithdrawRefusal::Action::Tip: Tip(refusal->tip); break;
    }
    return;
  }

  // Set before the request goes out. If the callback ran during the call, setting the flag
  // afterwards would leave it stuck at true and block later attempts.
  mInFlight = true;
  SetWdEnabled(false);
  const engine::Handle<DialogWithDraw> self(this);
  // The callback carries the tier itself, not the index, because the player may select another row
  // while waiting. It ignores the response body; success and message decide everything.
  CommHttpManager::Instance()->RequestWithDraw(
      tier.money,
      [self, tier](bool success, const std::string& message, std::optional<wire::WithDrawResponse>) {
        if (DialogWithDraw* dialog = self.Get()) {
          dialog->OnAnswer(tier, success, message);
        } else if (success) {
          // The dialog closed meanwhile: the money left all the same, so it is booked.
          BookSuccess(tier);
          // With no dialog left, the message goes straight through the dispatcher. A failure in
          // this state changes nothing and shows nothing.
          MsgDispatcher::SendMsg(nullptr, MsgNameDefine::REFRESH_MONEY, {});
        }
      },
      kTierWithdrawal);
}

void DialogWithDraw::OnAnswer(const wire::WdMoneyLevel& tier, bool success, const std::string& message) {
  // Released before the outcome is examined, so the player can try again after a failure too.
  mInFlight = false;
  SetWdEnabled(true);
  const std::string amount = tier.money.ToString();
  auto* dot = DotManager::Instance();
  if (!success) {
    // The tip shows the table's text when the message has a row, otherwise the raw message. The
    // event below reports the raw message in both cases.
    const ErrorCodeTable* row = ErrorTableMgr::Instance()->FindByMsg(message);
    Tip("提现失败" + (row ? row->Content : message));
    dot->sendEvent("withdraw_failed", DottingType::Tga,
                   {{"withdraw_id", amount}, {"cash_amount", amount}, {"Fail_cause", message}});
    return;
  }
  // Booking comes first, because UpdateMoney reads the balance it lowers and the list is redrawn
  // from the configuration it returns.
  const wire::WdConfig config = BookSuccess(tier);
  // 6. what the player sees
  if (m_TxSuccessMoney) m_TxSuccessMoney->text = fmt::format("{0}元", amount);
  if (m_TxSuccessContentObj) m_TxSuccessContentObj->SetActive(true);
  if (mContainer) mContainer->UpdatePage(config);
  UpdateMoney();
  SendMsg(MsgNameDefine::REFRESH_MONEY);
  Tip("提现成功");
}

// Uses only the tier and the shared managers, so the reply callback can call it without a dialog.
// Call it exactly once per successful payout: each call adds to the totals and lowers the balance
// again.
wire::WdConfig DialogWithDraw::BookSuccess(const wire::WdMoneyLevel& tier) {
  const std::string amount = tier.money.ToString();
  auto* dot = DotManager::Instance();
  auto* data = DataManager::Instance();
  auto* profile = ProfileManager::Instance();
  // 1. analytics user properties
  dot->UserAdd("withdraw_count", 1);
  dot->userSet("withdraw", 1);
  dot->UserAdd("withdraw_cash", tier.money.ToDouble());
  dot->UserAdd("user_Total_pay", tier.money.ToDouble());
  dot->UserSetOnce("withdraw_first_time", TimeUtils::GetNowDateTime().Format("yyyy-MM-dd HH:mm:ss"));
  // 2. local totals
  profile->SetTotalMoney(profile->TotalMoney() + static_cast<float>(tier.money.ToDouble()));
  profile->SetWdCount(profile->WdCount() + 1);
  data->SetWithdrawCount(data->WithdrawCount() + 1);
  // 3. attribution milestones
  const int32_t count = profile->WdCount();
  // The count already includes this payout, so the first, third and fifth each send their own
  // event, for example newwithdrow_over3.
  if (count == 1 || count == 3 || count == 5) dot->sendEvent(fmt::format("newwithdrow_over{0}", count), DottingType::Af);
  // 4. events
  dot->sendEvent("withdraw_success", DottingType::Tga, {{"withdraw_id", amount}, {"cash_amount", amount}});
  dot->sendEvent("Pay_success", DottingType::Tga, {{"withdraw_id", amount}, {"cash_amount", amount}});
  // The revenue is negated because money leaves: a tier of 0.3 is reported as -0.3.
  dot->sendEvent("new_withdraw_success", DottingType::Af,
                 {{"withdraw_id", amount},
                  {"cash_amount", amount},
                  {"af_revenue", (-tier.money).ToString()},
                  {"af_currency", "CNY"}});
  // 5. balance and the retired tier
  data->SetCurMoney(data->CurMoney() - tier.money);
  wire::WdConfig config = data->WdConfig();
  for (std::size_t i = 0; i < config.money_level.size(); ++i) {
    auto& level = config.money_level[i];
    // The tier is found by its values, since the stored configuration may have changed since the
    // request. Only a count of exactly 1 drops to 0; other counts stay as they are. The loop stops
    // at the first match, so an identical second tier remains available.
    if (level.count == 1 && level.money == tier.money && level.type == tier.type && level.shop_level == tier.shop_level &&
        level.days == tier.days) {
      level.count -= 1;
      break;
    }
  }
  // The loop edited a local copy, so without this write the tier would keep its old count.
  data->SetWdConfig(config);
  return config;
}

// Missing user fields are reported as empty strings. Logging in does not resume a withdrawal that
// was refused for lack of it; the player has to tap the button again.
void DialogWithDraw::LoginCallback(const MsgArgs&) {
  auto* dot = DotManager::Instance();
  dot->sendEvent("weixin_login");
  const auto& user = DataManager::Instance()->UserInfo();
  dot->UserSetOnce("weixin", user.name.value_or(""));
  dot->UserSetOnce("weixin_open_id", user.openid.value_or(""));
  dot->UserSetOnce("user_weixin_unionid", user.unionid.value_or(""));
  Tip("登录成功");
}

void DialogWithDraw::OnClick(engine::Node* clicked) {
  DialogBase::OnClick(clicked);
  if (!clicked) return;
  // Buttons are told apart by node name, so renaming a node in the skin silently disconnects it.
  // Names not listed here get only the base class handling.
  const std::string& name = clicked->name();
  if (name == "Btn_Close") {
    Close();
  } else if (name == "Btn_wd") {
    Wd();
  } else if (name == "Btn_WdHis") {
    DialogMgr::Instance()->ShowDialog(DialogName::DialogWithDrawRecord);
  } else if (name == "Btn_Info") {
    if (m_InfoTf) m_InfoTf->SetActive(true);
  } else if (name == "Btn_confirm") {
    if (m_InfoTf) m_InfoTf->SetActive(false);
  } else if (name == "Btn_WdSuccess") {
    if (m_TxSuccessContentObj) m_TxSuccessContentObj->SetActive(false);
  }
}
