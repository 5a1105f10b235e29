#pragma once
// The game's door to its host application. This build runs on the desktop host: device
// identifiers kept in the user data folder, toasts written to the log, the WeChat login,
// permission, notification, vibration, splash and install calls logged and answered with
// nothing. Every call is made on the main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/SingletonMono.h"
#include "framework/StandIns.h"
#include "host/DesktopDeviceIds.h"

class AndroidManager : public Common::SingletonMono<AndroidManager> {
  SNACK_COMPONENT(AndroidManager)
 public:
  void Awake() override;
  bool WantsUpdate() const override { return false; }

  std::string GetImei();
  std::string GetAndroidId();
  std::string getUdd();
  // The device's unique identifier, sent with the login.
  std::string DeviceUniqueIdentifier();
  std::string getResValue(std::string_view key);
  std::string getChannel();
  void HostToast(std::string_view msg);
  void requestPermission();
  void Login();
  void ShowNotify();
  void vibrator(int32_t time);
  void ShowSplash();
  std::string getSplashInfo();
  void InstallApk(std::string_view applicationId, std::string_view persistentDataPath);

  // Tests watch the toasts.
  static void SetToastObserver(std::function<void(std::string_view)> observer) { toastObserver() = std::move(observer); }

 private:
  const DesktopDeviceIds& Ids();
  static std::function<void(std::string_view)>& toastObserver() {
    static std::function<void(std::string_view)> observer;
    return observer;
  }

  std::optional<DesktopDeviceIds> mIds;
  // The desktop host has no WeChat: these calls stand in for the login until it exists.
  StandIn mLoginStandIn{"host call loginWx", "WeChat login", "only writes a log line: no login code comes back"};
  StandIn mWxIdsStandIn{"host resources wx_id and wx_secret", "WeChat login", "empty on the desktop host"};
};
