#pragma once
// The no-network notice: no data; "Btn_Close" closes it. The network watch (NetWorkeTemp)
// shows it while the device has no connection and destroys it when the connection is back;
// ForNetworkWatch is the dialog as the watch opens and closes it.

#include <memory>

#include "framework/DialogBase.h"
#include "net/client/INoNetworkDialog.h"

class DialogNoNetwork : public DialogBase {
  SNACK_VIEW(DialogNoNetwork)
 public:
  void OnClick(engine::Node* node) override;

  static std::shared_ptr<INoNetworkDialog> ForNetworkWatch();

 protected:
  void OnInitFront() override;
  void OnInitSkinFront() override;
};
