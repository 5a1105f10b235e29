#pragma once
// Watches network reachability: Init checks at once and then every 0.5 s. When the network
// is gone it opens the no-network dialog (once); when it is back and the watcher opened the
// dialog, it closes it. Without an installed dialog the watcher writes to the log instead.

#include <memory>

#include "engine/Disposable.h"
#include "framework/SingletonMono.h"
#include "net/client/INetworkReachability.h"
#include "net/client/INoNetworkDialog.h"

class NetWorkeTemp : public Common::SingletonMono<NetWorkeTemp> {
  SNACK_COMPONENT(NetWorkeTemp)
 public:
  static constexpr double kPeriodSeconds = 0.5;

  bool WantsUpdate() const override { return false; }
  void OnDestroy() override { mTimer.Dispose(); }

  void Init();
  void networkIsOk();
  bool dialogOpen() const { return mOpenedDialog; }

  // The probe (none: the desktop host's) and the dialog (none: log lines).
  static void SetReachability(std::shared_ptr<INetworkReachability> probe) { reachability() = std::move(probe); }
  static void SetDialog(std::shared_ptr<INoNetworkDialog> dialog) { noNetworkDialog() = std::move(dialog); }
  // Saves that keep failing open the same dialog (the player's progress is not reaching the
  // server); it closes once one lands again.
  static void ReportSavesFailing(bool failing);

 private:
  static std::shared_ptr<INetworkReachability>& reachability() {
    static std::shared_ptr<INetworkReachability> probe;
    return probe;
  }
  static std::shared_ptr<INoNetworkDialog>& noNetworkDialog() {
    static std::shared_ptr<INoNetworkDialog> dialog;
    return dialog;
  }
  INetworkReachability& Probe();

  engine::Disposable mTimer;
  bool mOpenedDialog = false;
};
