#pragma once
// The withdrawal dialog: the balance, the tiers of the player's copy of the withdrawal
// configuration, the selected tier's condition and progress, and the request. A tier passes
// the local rules (WithdrawRules) before it is requested; the server checks them again. The
// withdraw button stays disabled while a request is in flight, so a second tap cannot send a
// second request. A success is booked in a fixed order: analytics, local totals, attribution
// milestones, balance and retired tier (saved), then the success panel and "REFRESH_MONEY".

#include <memory>

#include "cashout/WdContainer.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "framework/DialogBase.h"
#include "framework/MsgRoles.h"

class DialogWithDraw : public DialogBase, public IMsgReceiver, public IMsgSender {
  SNACK_VIEW(DialogWithDraw)
 public:
  DialogWithDraw() = default;
  // A copy starts without rows or a request of its own; OnInit finds its nodes again.
  DialogWithDraw(const DialogWithDraw& other) : DialogBase(other), IMsgReceiver(other), IMsgSender(other) {}

  engine::Text* m_WithdrawTitle = nullptr;
  engine::Slider* m_Slider = nullptr;
  engine::Text* m_Progress = nullptr;
  engine::Text* m_CurrentMoney = nullptr;
  engine::Text* m_SCurrentMoney = nullptr;
  engine::Node* m_InfoTf = nullptr;
  engine::Text* m_TxSuccessMoney = nullptr;
  engine::Node* m_TxSuccessContentObj = nullptr;
  engine::Node* m_WdButton = nullptr;
  int32_t index = 0;

  void OnInit(const MsgArgs& args) override;
  void OnClick(engine::Node* node) override;
  void OnDestroy() override;

  void UpdateMoney();
  void OnToggleCheck(const MsgArgs& args);
  void UpdateTxPage();
  void Wd();
  void LoginCallback(const MsgArgs& args);
  bool RequestInFlight() const { return mInFlight; }
  WdContainer* Container() { return mContainer.get(); }

 protected:
  void OnInitFront() override;
  void OnInitSkinFront() override;

 private:
  void OnAnswer(const wire::WdMoneyLevel& tier, bool success, const std::string& message);
  // Steps 1-5 of a success; the player's copy of the configuration after it.
  static wire::WdConfig BookSuccess(const wire::WdMoneyLevel& tier);
  void SetWdEnabled(bool enabled);
  static void Tip(const std::string& text);

  std::unique_ptr<WdContainer> mContainer;
  bool mInFlight = false;
};
