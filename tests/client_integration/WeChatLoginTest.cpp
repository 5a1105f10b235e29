// The WeChat login end to end on the desktop host: the development WeChat service beside the
// embedded server, the host's authorisation (approved at once without a window), the code
// going to the server's bind, and the avatar kept in the user data folder.
#include <filesystem>

#include "IntegrationFixture.h"
#include "data/records/DataManager.h"
#include "devwechat/DevWeChatService.h"
#include "engine/Image.h"
#include "framework/MsgDispatcher.h"
#include "framework/MsgNameDefine.h"
#include "host/AndroidManager.h"
#include "host/DesktopWeChatLogin.h"
#include "net/client/LoginManager.h"

namespace clienttest {
namespace {

class WeChatLogin : public IntegrationFixture {
 protected:
  void SetUp() override {
    IntegrationFixture::SetUp();
    StartEmbedded();
    LoginAndLoad();
    receiver.RegisterMsg(MsgNameDefine::EVENT_LOGIN, [this](const MsgArgs&) { ++loginEvents; });
  }

  bool Logged(std::string_view text) {
    std::lock_guard lock(logMutex);
    for (const auto& line : log) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  int WeixinLoginEvents() const {
    int count = 0;
    for (const auto& line : analytics->Calls("tga", "track")) count += line.value("name", "") == "weixin_login";
    return count;
  }

  struct Receiver : IMsgReceiver {} receiver;
  int loginEvents = 0;
};

TEST_F(WeChatLogin, TheHostsApprovedCodeBindsTheAccountThroughTheServer) {
  AndroidManager::Instance()->Login();
  ASSERT_TRUE(PumpUntil([&] { return loginEvents == 1; }));
  const auto& user = DataManager::Instance()->UserInfo();
  auto* wechat = embedded->devWeChat();
  ASSERT_NE(wechat, nullptr);
  const auto& users = wechat->settings().users;
  const auto& expected =
      users[DesktopWeChatLogin::UserIndexFor(AndroidManager::Instance()->DeviceUniqueIdentifier(), users.size())];
  EXPECT_EQ(user.openid, wechat->OpenIdOf(expected.user));
  EXPECT_EQ(user.name, expected.nickname);
  EXPECT_EQ(WeixinLoginEvents(), 1);
  // The client never holds the app secret: the host has no such resource.
  EXPECT_EQ(AndroidManager::Instance()->getResValue("wx_secret"), "");
}

TEST_F(WeChatLogin, ARefusedBindStillTellsTheScreensAndANetworkFailureTellsNothing) {
  // WeChat answers the exchange with only errcode: the server refuses, the listeners hear of it.
  LoginManager::Instance()->getToken("not-a-code");
  ASSERT_TRUE(PumpUntil([&] { return loginEvents == 1; }));
  EXPECT_EQ(WeixinLoginEvents(), 1);
  EXPECT_EQ(DataManager::Instance()->UserInfo().openid.value_or(""), "");

  // WeChat's front fails (status 500): refused as unavailable, still an answer of the server.
  embedded->devWeChat()->FailNext(500);
  LoginManager::Instance()->getToken(embedded->devWeChat()->IssueCode("xiaoming"));
  ASSERT_TRUE(PumpUntil([&] { return loginEvents == 2; }));
  EXPECT_EQ(DataManager::Instance()->UserInfo().openid.value_or(""), "");

  // The bind never reaches a server: nothing is sent.
  StopEmbedded();
  LoginManager::Instance()->getToken("any-code");
  ASSERT_TRUE(PumpUntil([&] { return Logged("网络错误>>>>"); }));
  EXPECT_EQ(loginEvents, 2);
  EXPECT_EQ(WeixinLoginEvents(), 2);
}

TEST_F(WeChatLogin, TheAvatarIsShownKeptAndNotLostToAFailedDownload) {
  AndroidManager::Instance()->Login();
  ASSERT_TRUE(PumpUntil([&] { return loginEvents == 1; }));
  const std::string url = DataManager::Instance()->UserInfo().avatar_url.value_or("");
  ASSERT_FALSE(url.empty());

  engine::Node* holder = engine::Engine::Current().scene().CreateRoot("Avatar");
  auto* image = holder->AddComponent<engine::Image>();
  LoginManager::Instance()->loadImage(url, image);
  ASSERT_TRUE(PumpUntil([&] { return image->sprite != nullptr; }));
  const auto kept = LoginManager::CachedPicturePath(url);
  EXPECT_EQ(image->sprite->file, kept);
  EXPECT_TRUE(std::filesystem::exists(kept));
  EXPECT_EQ(image->sprite->width, 96);
  const auto shown = image->sprite;

  // An unreachable address leaves the picture as it was.
  LoginManager::Instance()->loadImage("http://127.0.0.1:1/avatar.png", image);
  ASSERT_TRUE(PumpUntil([&] { return Logged("picture download failed"); }));
  EXPECT_EQ(image->sprite, shown);

  // Next start, with WeChat gone, the kept copy shows at once.
  StopEmbedded();
  RestartClient();
  engine::Node* again = engine::Engine::Current().scene().CreateRoot("Avatar");
  auto* fresh = again->AddComponent<engine::Image>();
  LoginManager::Instance()->loadImage(url, fresh);
  ASSERT_NE(fresh->sprite, nullptr);
  EXPECT_EQ(fresh->sprite->file, kept);
  ASSERT_TRUE(PumpUntil([&] { return Logged("picture download failed"); }));
  EXPECT_EQ(fresh->sprite->file, kept);
}

}  // namespace
}  // namespace clienttest
