#pragma once
// The check-in dialog: the streak, today's automatic-service uses, and the six tiers — the
// current one first, then those still ahead, then those paid — in a recycling list ("List",
// rows made from the template "Item" under the list's "Content", each named with its tier's
// position). The current tier, once the streak reaches it, is paid to the player's WeChat
// through the server's check-in withdrawal; the cash balance is not touched.

#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/RecyclingListView.h"
#include "engine/Text.h"
#include "framework/DialogBase.h"
#include "progression/SignInContral.h"

class DialogSignIn : public DialogBase {
  SNACK_VIEW(DialogSignIn)
 public:
  static constexpr int32_t kCheckInWithdrawType = 5;

  engine::Handle<engine::Node> item, Content, Withdrawsuccess;
  engine::Handle<engine::RecyclingListView> list;
  engine::Handle<engine::Text> SuccessText;
  int32_t nowdays = 0;
  std::vector<SignInModel> task;
  int32_t days = 0;
  int32_t nowState = -1;  // position of the tier being paid

  void OnInit(const MsgArgs& args) override;
  void OnClick(engine::Node* node) override;

  // The rows in the order shown: the tier's position in the list and its state sprite
  // (0 not yet due, 1 current, 2 paid).
  struct Row {
    size_t position;
    int sprite;
  };
  std::vector<Row> rows;

  void CreatTaskList();
  void ClickWithdrar(size_t position);
  void ConfirmPayment();

 protected:
  void OnInitFront() override;
  void OnInitSkinFront() override;

 private:
  engine::Node* MakeRow();
  void BindRow(engine::Node& row, int index);
  static void Tip(const std::string& text);
  bool mPaying = false;
};
