/*
 * Shows a notice with a close button and wraps it in INoNetworkDialog, so a holder of that
 * interface can open and close it through DialogMgr.
 */
#include "screens/DialogNoNetwork.h"

#include "framework/DialogMgr.h"

namespace {

// Keeps no dialog pointer: both calls go by name, so nothing dangles after the player closes the
// notice.
class WatchedNoNetworkDialog final : public INoNetworkDialog {
 public:
  void Open() override { DialogMgr::Instance()->ShowDialog(DialogName::DialogNoNetwork); }
  void Close() override { DialogMgr::Instance()->DestroyDialog(DialogName::DialogNoNetwork); }
};

}  // namespace

std::shared_ptr<INoNetworkDialog> DialogNoNetwork::ForNetworkWatch() { return std::make_shared<WatchedNoNetworkDialog>(); }

void DialogNoNetwork::OnInitFront() {
  DialogBase::OnInitFront();
  SetGameDefaults(DialogName::DialogNoNetwork);
}

void DialogNoNetwork::OnInitSkinFront() { SetMainSkinPath(DialogSkinPath(DialogName::DialogNoNetwork)); }

void DialogNoNetwork::OnClick(engine::Node* clicked) {
  DialogBase::OnClick(clicked);
  if (clicked && clicked->name() == "Btn_Close") Close();
}
