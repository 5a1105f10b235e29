#pragma once
// The desktop host's WeChat login (what "loginWx" does on the desktop): it asks the configured
// WeChat service for its test users, picks this device's user, lets the player approve (a
// confirmation overlay in the window; headless players approve at once), asks for an
// authorisation code and hands it to the game's login component. The host knows the
// application id only; no secret is involved on this side.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/HttpClient.h"
#include "framework/Singleton.h"

class DesktopWeChatLogin : public Common::Singleton<DesktopWeChatLogin> {
 public:
  struct TestUser {
    std::string user;
    std::string nickname;
    std::string headimgurl;
  };
  using Send = std::function<void(engine::HttpRequest, engine::HttpClient::Callback)>;
  // Shows the user and calls `decide` once with the player's answer.
  using Approval = std::function<void(const TestUser& user, std::function<void(bool approved)> decide)>;

  // apiHost ends with "/"; an empty host or app id leaves the login unavailable.
  void Start(const std::string& apiHost, const std::string& appId, std::string_view deviceId,
             std::function<void(const std::string& code)> onCode);
  bool InProgress() const { return mInProgress; }

  // None: approved at once.
  static void SetApproval(Approval ask) { approval() = std::move(ask); }
  // Tests replace the HTTP client; none restores the engine's.
  static void SetSendOverride(Send send) { sendOverride() = std::move(send); }

  // The test user a device logs in as: the same one on every login of that device.
  static std::size_t UserIndexFor(std::string_view deviceId, std::size_t users);

 private:
  void Get(const std::string& url, std::function<void(const engine::HttpResponse&)> done);
  void Finish(std::string_view why);

  static Approval& approval() {
    static Approval value;
    return value;
  }
  static Send& sendOverride() {
    static Send value;
    return value;
  }

  bool mInProgress = false;
  std::unique_ptr<engine::HttpClient> mClient;
  // Answers arriving after this object went (a game torn down meanwhile) find it expired.
  std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};
