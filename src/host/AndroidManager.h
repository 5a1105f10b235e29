#pragma once
// The game's door to its host application. This build runs on the desktop host: device
// identifiers kept in the user data folder, toasts written to the log, the permission, notification, vibration, splash and install calls logged and answered with
// nothing; the WeChat login runs the desktop's WeChat authorisation (DesktopWeChatLogin).
// Every call is made on the main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/SingletonMono.h"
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

  // Desktop build resources: values the start-up reads from the client settings ("wx_id",
  // "wx_api_host"). There is no "wx_secret": the app secret is the server's alone.
  static void SetDesktopResValue(std::string key, std::function<std::string()> value);
  // The host's call into the game with the WeChat authorisation code (LoginManager.getToken).
  static void SetWeChatCodeReceiver(std::function<void(const std::string&)> receiver) {
    codeReceiver() = std::move(receiver);
  }

  // Tests watch the toasts.
  static void SetToastObserver(std::function<void(std::string_view)> observer) { toastObserver() = std::move(observer); }

 private:
  const DesktopDeviceIds& Ids();
  static std::function<void(std::string_view)>& toastObserver() {
    static std::function<void(std::string_view)> observer;
    return observer;
  }

  static std::function<void(const std::string&)>& codeReceiver() {
    static std::function<void(const std::string&)> receiver;
    return receiver;
  }

  std::optional<DesktopDeviceIds> mIds;
};
