/*
 * Requests the withdrawal history once when the dialog opens and hands the answer to the row
 * container. A failure, or a success without a body, shows just the empty row.
 */
#include "cashout/DialogWithDrawRecord.h"

#include "framework/ComponentEx.h"
#include "net/client/CommHttpManager.h"

void DialogWithDrawRecord::OnInitFront() {
  DialogBase::OnInitFront();
  SetGameDefaults(DialogName::DialogWithDrawRecord);
}

void DialogWithDrawRecord::OnInitSkinFront() { SetMainSkinPath(DialogSkinPath(DialogName::DialogWithDrawRecord)); }

void DialogWithDrawRecord::OnInit(const MsgArgs& args) {
  DialogBase::OnInit(args);
  // The container must exist before the request: an answer that comes at once would otherwise find
  // none and be dropped.
  mContainer = std::make_unique<RecordContainer>(ComponentEx::SeachTrs(node(), "RecordList"));
  // The answer can outlive the dialog, so the callback holds a handle and checks it instead of
  // capturing this.
  const engine::Handle<DialogWithDrawRecord> self(this);
  CommHttpManager::Instance()->GetWithDrawList(
      [self](bool success, const std::string&, std::optional<wire::WithDrawListResponse> answer) {
        DialogWithDrawRecord* dialog = self.Get();
        if (!dialog || !dialog->mContainer) return;
        if (success && answer) {
          dialog->mContainer->CreateItem(*answer);
        } else {
          dialog->mContainer->CreateEmpty();
        }
      });
}

void DialogWithDrawRecord::OnClick(engine::Node* clicked) {
  DialogBase::OnClick(clicked);
  if (clicked && clicked->name() == "Btn_Close") Close();
}
