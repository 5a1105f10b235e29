/*
 * Lists the check-in tiers and pays out the one that is due. OnInit finds the nodes, takes a
 * snapshot of the streak and calls CreatTaskList, which copies the tiers into `task` and records
 * their display order in `rows` as positions into that copy. A tap on a row goes to ClickWithdrar,
 * which stores the chosen position in nowState and opens the confirmation panel. The panel's
 * button leads to ConfirmPayment, which sends the request; a successful answer updates
 * SignInContral and rebuilds the list from it.
 */
#include "progression/DialogSignIn.h"

#include <fmt/format.h>

#include "analytics/DotManager.h"
#include "data/ErrorTableMgr.h"
#include "data/records/DataManager.h"
#include "engine/Button.h"
#include "engine/Slider.h"
#include "framework/ComponentEx.h"
#include "framework/LogicMgr.h"
#include "framework/LogicTips.h"
#include "framework/ResourceMgr.h"
#include "host/AndroidManager.h"
#include "net/client/CommHttpManager.h"
#include "screens/MainDialogs.h"

void DialogSignIn::OnInitFront() {
  DialogBase::OnInitFront();
  SetGameDefaults(DialogName::DialogSignIn);
}

void DialogSignIn::OnInitSkinFront() { SetMainSkinPath(DialogSkinPath(DialogName::DialogSignIn)); }

void DialogSignIn::OnInit(const MsgArgs& args) {
  DialogBase::OnInit(args);
  engine::Node* root = node();
  item = ComponentEx::SeachTrs(root, "Item");
  list = engine::Handle<engine::RecyclingListView>(ComponentEx::SeachTrs<engine::RecyclingListView>(root, "List"));
  Withdrawsuccess = ComponentEx::SeachTrs(root, "Withdrawsuccess");
  SuccessText = ComponentEx::SeachTrs<engine::Text>(root, "SuccessText");
  // The template stays in the scene as the source for MakeRow's clones, so it is switched off to
  // keep it from showing as a row of its own.
  if (engine::Node* template_ = item.Get()) template_->SetActive(false);
  if (engine::Node* panel = Withdrawsuccess.Get()) panel->SetActive(false);
  auto* sign = SignInContral::Instance();
  nowdays = sign->SignInDays;
  if (auto* t = ComponentEx::SeachTrs<engine::Text>(root, "SiginDays")) t->text = fmt::format("已连续打卡 {0} 天", nowdays);
  if (auto* t = ComponentEx::SeachTrs<engine::Text>(root, "UseAutoMatic"))
    t->text = fmt::format("使用 <color=#FFEA15><size=43>自动服务</size></color> {0}/{1}次即算打卡成功",
                          sign->GetTodayAutoMatic(), SignInContral::kUsesPerCheckIn);
  if (engine::RecyclingListView* view = list.Get()) {
    // The view keeps these callbacks, so they hold a handle instead of `this`. Once the dialog is
    // gone, making a row yields null and binding does nothing.
    const engine::Handle<DialogSignIn> self(this);
    view->Setup(
        [self]() -> engine::Node* {
          DialogSignIn* dialog = self.Get();
          return dialog ? dialog->MakeRow() : nullptr;
        },
        [self](engine::Node& row, int index) {
          if (DialogSignIn* dialog = self.Get()) dialog->BindRow(row, index);
        });
    Content = engine::Handle<engine::Node>(view->content());
  }
  // Comes last because it needs the view set up with its callbacks before the item count is given.
  CreatTaskList();
}

void DialogSignIn::CreatTaskList() {
  auto* sign = SignInContral::Instance();
  // Falls back to the fixed tiers while no sign-in records exist. Either way this is a copy, so
  // changes made in SignInContral show up here after the next CreatTaskList.
  task = sign->signIns.empty() ? SignInContral::Tiers() : sign->signIns;
  days = sign->GetNowSignDay();
  rows.clear();
  // Three passes over `task` group the rows while keeping the tier order inside each group. With
  // CompleteDays of 1, 3 and 7 and `days` at 3, the rows become {1, 1}, {2, 0}, {0, 2}.
  for (size_t i = 0; i < task.size(); ++i)
    if (task[i].CompleteDays == days) rows.push_back({i, 1});
  for (size_t i = 0; i < task.size(); ++i)
    if (task[i].CompleteDays > days) rows.push_back({i, 0});
  for (size_t i = 0; i < task.size(); ++i)
    if (task[i].CompleteDays < days) rows.push_back({i, 2});
  if (engine::RecyclingListView* view = list.Get()) {
    view->SetItemCount(static_cast<int>(rows.size()));
    view->ScrollToTop();  // the current tier first
  }
}

engine::Node* DialogSignIn::MakeRow() {
  engine::Node* source = item.Get();
  // The clone is attached beside the template, so a template without a parent cannot produce a
  // row.
  if (!source || !source->parent()) return nullptr;
  engine::Node* row = source->parent()->AdoptChild(source->Clone());  // the list takes it from here
  row->SetLocalScale({1, 1, 1});
  // Undoes the inactive state that OnInit gave the template.
  row->SetActive(true);
  if (engine::Node* red = ComponentEx::SeachTrs(row, "Btn_Red")) {
    auto* button = red->GetComponent<engine::Button>();
    if (!button) button = red->AddComponent<engine::Button>();
    // The row is named with the position of the tier it shows now.
    const engine::Handle<DialogSignIn> self(this);
    const engine::Handle<engine::Node> rowHandle(row);
    // Added once when the row is made, not at each binding, since the list reuses the row for
    // other tiers. The tier is therefore looked up by the row's name at the moment of the tap, and
    // a name that matches no entry in `rows` is ignored.
    button->onClick.AddListener([self, rowHandle] {
      DialogSignIn* dialog = self.Get();
      engine::Node* shown = rowHandle.Get();
      if (!dialog || !shown) return;
      for (const Row& r : dialog->rows)
        if (std::to_string(r.position) == shown->name()) dialog->ClickWithdrar(r.position);
    });
  }
  return row;
}

void DialogSignIn::BindRow(engine::Node& row, int index) {
  if (index < 0 || static_cast<size_t>(index) >= rows.size()) return;
  const Row& shown = rows[static_cast<size_t>(index)];
  const SignInModel& tier = task[shown.position];
  // The tap listener from MakeRow depends on this name, so it has to be renewed whenever the row
  // is bound to another tier.
  row.SetName(std::to_string(shown.position));
  if (auto* state = ComponentEx::SeachTrs<engine::Image>(&row, "state"))
    state->SetSprite(ResourceMgr::GetInstance()->Load<engine::Sprite>("Sprites/Sigin/" + std::to_string(shown.sprite)));
  if (auto* t = ComponentEx::SeachTrs<engine::Text>(&row, "itemdays")) t->text = fmt::format("打卡满{0}天可领", tier.CompleteDays);
  if (auto* slider = ComponentEx::SeachTrs<engine::Slider>(&row, "Slider")) {
    // A reused row still carries the range of its former tier, so the maximum is set before the
    // value.
    slider->maxValue = static_cast<float>(tier.CompleteDays);
    slider->SetValue(static_cast<float>(nowdays));
  }
  // The text caps the streak at the tier's goal: a streak of 9 on a 7-day tier reads 7/7.
  if (auto* t = ComponentEx::SeachTrs<engine::Text>(&row, "SilderText"))
    t->text = fmt::format("{0}/{1}", std::min(tier.CompleteDays, nowdays), tier.CompleteDays);
  if (auto* t = ComponentEx::SeachTrs<engine::Text>(&row, "withdrawtext")) t->text = fmt::format("{0}元", tier.Withdraw.ToString());
}

// Compares the tier with the due one first and looks at the streak last. With `days` at 3 and a
// streak of 2, tier 1 is reported as taken, tier 7 as out of order and tier 3 as unfinished; a
// streak of 3 opens the panel for tier 3.
void DialogSignIn::ClickWithdrar(size_t position) {
  if (position >= task.size()) return;
  const SignInModel& tier = task[position];
  if (tier.CompleteDays < days) {
    Tip("奖励已领取");
  } else if (tier.CompleteDays > days) {
    Tip("请按顺序领取");
  } else if (nowdays >= days) {
    if (engine::Text* text = SuccessText.Get()) text->text = fmt::format("{0}元", tier.Withdraw.ToString());
    if (engine::Node* panel = Withdrawsuccess.Get()) panel->SetActive(true);
    nowState = static_cast<int32_t>(position);
  } else {
    Tip("任务未完成");
  }
}

void DialogSignIn::ConfirmPayment() {
  // Hidden before the checks, so the panel closes even when no request goes out.
  if (engine::Node* panel = Withdrawsuccess.Get()) panel->SetActive(false);
  // nowState is -1 until a tier has been chosen, and mPaying blocks a second request until the
  // first one is answered.
  if (nowState < 0 || static_cast<size_t>(nowState) >= task.size() || mPaying) return;
  const auto& openid = DataManager::Instance()->UserInfo().openid;
  // Returns before mPaying is set, so the attempt after the login is not blocked.
  if (!openid || openid->empty()) {
    AndroidManager::Instance()->Login();  // bind WeChat first; the player taps again afterwards
    return;
  }
  // Copied by value because the answer arrives later, when `task` may have been rebuilt or the
  // dialog destroyed.
  const SignInModel tier = task[static_cast<size_t>(nowState)];
  mPaying = true;
  const engine::Handle<DialogSignIn> self(this);
  CommHttpManager::Instance()->RequestWithDraw(
      tier.Withdraw,
      [self, tier](bool success, const std::string& message, std::optional<wire::WithDrawResponse>) {
        // Cleared on success and failure alike, or the dialog could send no further request. The
        // rest of the handler works through singletons, so a payment is recorded even if the
        // dialog has been closed.
        if (DialogSignIn* dialog = self.Get()) dialog->mPaying = false;
        if (!success) {
          const ErrorCodeTable* row = ErrorTableMgr::Instance()->FindByMsg(message);
          // An unknown message is shown as the server sent it.
          Tip("提现失败" + (row ? row->Content : message));
          return;
        }
        Tip("提现成功");
        DotManager::Properties properties = DotManager::Properties::object();
        properties["card_cash_id"] = tier.Withdraw.ToString();
        DotManager::Instance()->sendEvent("Card_task_getRewad", DottingType::Tga, properties);
        auto* sign = SignInContral::Instance();
        // Both updates precede CreatTaskList, which reads the tiers and the due day from
        // SignInContral again.
        sign->ModifyWithdrawType(tier.CompleteDays);
        ++sign->tiersPaid;
        if (DialogSignIn* dialog = self.Get()) dialog->CreatTaskList();
      },
      kCheckInWithdrawType);
}

// The rows' own "Btn_Red" is not handled here; its listener is attached in MakeRow.
void DialogSignIn::OnClick(engine::Node* clicked) {
  DialogBase::OnClick(clicked);
  if (!clicked) return;
  const std::string& name = clicked->name();
  if (name == "Btn_Close") Close();
  else if (name == "Btn_AutoMatic") MainDialogs::Open(DialogName::DialogAutoService);
  else if (name == "Btn_Happyfurl") ConfirmPayment();
}

void DialogSignIn::Tip(const std::string& text) {
  // The in-game tip is skipped while there is no LogicMgr; the host toast is requested in either
  // case.
  if (auto* logic = LogicMgr::GetInstance()) logic->GetLogic<LogicTips>()->AddTips(text);
  AndroidManager::Instance()->HostToast(text);
}
