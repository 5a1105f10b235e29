#include "data/records/ClientServices.h"

#include "data/records/PlayerSessionBridge.h"
#include "data/records/UserNetData.h"
#include "host/AndroidManager.h"
#include "net/client/CommHttpManager.h"
#include "net/client/Config.h"
#include "net/client/LoginManager.h"
#include "net/clock/TimeManager.h"

namespace {

// Asks the current server API, so the clock never holds a destroyed one.
class ServerTimeBridge final : public IServerTimeSource {
 public:
  void GetServerDate(std::function<void(base::DateTime)> callback) override {
    CommHttpManager::Instance()->GetServerDate(std::move(callback));
  }
};

PlayerSessionBridge gSession;
ServerTimeBridge gServerTime;

}  // namespace

void ClientServices::Install() {
  CommHttpManager::SetPlayerSession(&gSession);
  TimeManager::SetServerTimeSource(&gServerTime);
  TimeManager::SetDayCacheResets([] { UserNetData::Instance()->ResetUserCache0(); },
                                 [] { UserNetData::Instance()->ResetUserCache21(); });
  // The desktop host's WeChat: the application id and the service it asks, and the way back
  // into the game with the approved authorisation code.
  AndroidManager::SetDesktopResValue("wx_id", [] { return Config::Instance()->settings().wechatAppId; });
  AndroidManager::SetDesktopResValue("wx_api_host", [] { return Config::Instance()->WeChatApiHost(); });
  AndroidManager::SetWeChatCodeReceiver([](const std::string& code) { LoginManager::Instance()->getToken(code); });
}

void ClientServices::Uninstall() {
  CommHttpManager::SetPlayerSession(nullptr);
  TimeManager::SetServerTimeSource(nullptr);
  TimeManager::SetDayCacheResets(nullptr, nullptr);
  AndroidManager::SetWeChatCodeReceiver(nullptr);
}
