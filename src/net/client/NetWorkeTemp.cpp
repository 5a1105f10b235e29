/*
 * Turns repeated reachability probes into single open and close calls on the dialog. The timer
 * drives networkIsOk, and mOpenedDialog remembers between ticks whether an outage has already been
 * announced.
 */
#include "net/client/NetWorkeTemp.h"

#include "engine/Engine.h"
#include "framework/LogUtils.h"
#include "net/client/Config.h"

INetworkReachability& NetWorkeTemp::Probe() {
  auto& probe = reachability();
  if (!probe) probe = INetworkReachability::ForThisPlatform([] { return Config::Instance()->ApiBaseUrl(); });
  return *probe;
}

// The old timer is dropped first, so calling Init again does not leave two running.
void NetWorkeTemp::Init() {
  mTimer.Dispose();
  networkIsOk();
  engine::Handle<NetWorkeTemp> self(this);
  mTimer = engine::Engine::Current().timers().Interval(kPeriodSeconds, [self](int64_t) {
    if (self) self->networkIsOk();
  });
}

void NetWorkeTemp::networkIsOk() {
  const NetworkReachability state = Probe().Probe();
  if (state == NetworkReachability::NotReachable) {
    if (mOpenedDialog) return;
    // Set even when no dialog is installed, so an outage logs one warning instead of two per
    // second.
    mOpenedDialog = true;
    if (auto& dialog = noNetworkDialog()) {
      dialog->Open();
    } else {
      LogUtils::LogWarn("NetWorkeTemp", "network not reachable (no dialog installed)");
    }
    return;
  }
  if (!mOpenedDialog) return;
  mOpenedDialog = false;
  if (auto& dialog = noNetworkDialog()) {
    dialog->Close();
  } else {
    LogUtils::Log("NetWorkeTemp", "network reachable again");
  }
}

// Leaves mOpenedDialog alone, so networkIsOk does not count a dialog opened here as its own.
void NetWorkeTemp::ReportSavesFailing(bool failing) {
  auto& dialog = noNetworkDialog();
  if (!dialog) {
    engine::Log::Warning(failing ? "saves keep failing: the player's progress is not reaching the server"
                                 : "saves reach the server again");
    return;
  }
  if (failing) {
    dialog->Open();
  } else {
    dialog->Close();
  }
}
