/*
 * Answers the game's host calls on the desktop. Identifiers come from one stored set, resource
 * values from a table of functions filled at start-up, and several other calls just write a log
 * line. Login joins these parts: it takes its settings from the table and the device id from the
 * stored set, and hands the resulting code to the registered receiver.
 */
#include "host/AndroidManager.h"

#include <map>

#include "host/DesktopWeChatLogin.h"

#include "engine/Preferences.h"
#include "framework/LogUtils.h"

void AndroidManager::Awake() { SingletonMono<AndroidManager>::Awake(); }

// Loads or creates the ids at the first request and keeps them in mIds, so later getters don't
// touch the file again.
const DesktopDeviceIds& AndroidManager::Ids() {
  if (!mIds) mIds = DesktopDeviceIds::LoadOrCreate(engine::Preferences::UserDataFolder());
  return *mIds;
}

// The desktop has no IMEI; the Android id stands in, so the property is still set once.
std::string AndroidManager::GetImei() { return Ids().androidId; }
std::string AndroidManager::GetAndroidId() { return Ids().androidId; }
std::string AndroidManager::getUdd() { return Ids().udd; }
std::string AndroidManager::DeviceUniqueIdentifier() { return Ids().deviceId; }

namespace {
std::map<std::string, std::function<std::string()>, std::less<>>& DesktopResources() {
  static std::map<std::string, std::function<std::string()>, std::less<>> values;
  return values;
}
}  // namespace

void AndroidManager::SetDesktopResValue(std::string key, std::function<std::string()> value) {
  DesktopResources()[std::move(key)] = std::move(value);
}

std::string AndroidManager::getResValue(std::string_view key) {
  // Answered before the table is consulted, so a value registered under this key has no effect.
  if (key == "channel") return "desktop";
  auto& values = DesktopResources();
  // The function runs at each request, so it can return a setting that has changed since
  // registration. An unknown key or an empty function gives an empty string.
  if (auto it = values.find(key); it != values.end() && it->second) return it->second();
  return {};
}

std::string AndroidManager::getChannel() {
  std::string channel = getResValue("channel");
  return channel.empty() ? "toutiao" : channel;
}

void AndroidManager::HostToast(std::string_view msg) {
  LogUtils::Log("AndroidToast", msg);
  // Calling an empty std::function throws, so the observer is tested first.
  if (auto& observer = toastObserver()) observer(msg);
}

void AndroidManager::requestPermission() { LogUtils::Log("AndroidManager", "requestPermission"); }
void AndroidManager::Login() {
  LogUtils::Log("AndroidManager", "loginWx");
  // Both settings are read at this moment and must be registered by then; a missing one is passed
  // on as an empty string.
  DesktopWeChatLogin::Instance()->Start(getResValue("wx_api_host"), getResValue("wx_id"), DeviceUniqueIdentifier(),
                                        [](const std::string& code) {
                                          // The receiver is looked up when the code arrives, so
                                          // one set after Login began is still called; with none
                                          // set the code is dropped.
                                          if (auto& receiver = codeReceiver()) receiver(code);
                                        });
}
void AndroidManager::ShowNotify() { LogUtils::Log("AndroidManager", "createNotification"); }
void AndroidManager::vibrator(int32_t time) { LogUtils::Log("AndroidManager", "vibrator", time); }
void AndroidManager::ShowSplash() { LogUtils::Log("AndroidManager", "ShowSplash"); }
std::string AndroidManager::getSplashInfo() { return {}; }

void AndroidManager::InstallApk(std::string_view applicationId, std::string_view persistentDataPath) {
  LogUtils::Log("AndroidManager", "InstallApk", applicationId, std::string(persistentDataPath) + "/Update.apk");
}
