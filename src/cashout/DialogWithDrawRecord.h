#pragma once
// The payment history: asks the server for the account's withdrawals (answered at once with
// a failure when no WeChat is bound) and lists the paid ones.

#include <memory>

#include "cashout/RecordContainer.h"
#include "framework/DialogBase.h"

class DialogWithDrawRecord : public DialogBase {
  SNACK_VIEW(DialogWithDrawRecord)
 public:
  DialogWithDrawRecord() = default;
  DialogWithDrawRecord(const DialogWithDrawRecord& other) : DialogBase(other) {}

  void OnInit(const MsgArgs& args) override;
  void OnClick(engine::Node* node) override;

 protected:
  void OnInitFront() override;
  void OnInitSkinFront() override;

 private:
  std::unique_ptr<RecordContainer> mContainer;
};
