#pragma once
// WeChat login and remote pictures. The host hands getToken the authorisation code the player
// approved; the code goes to the game server's bind, which exchanges it with the app secret
// (only the server holds it) and binds the account. Whatever the server answers, "event_login"
// and "weixin_login" follow; a bind that never reached the server sends nothing.
// loadImage shows a downloaded picture (the WeChat avatar) and keeps a copy in the user data
// folder, so the last good picture shows at once next time and stays when a download fails.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Image.h"
#include "framework/MsgRoles.h"
#include "framework/SingletonMono.h"
#include "net/client/IHttpTransport.h"

class LoginManager : public Common::SingletonMono<LoginManager>, public IMsgSender {
  SNACK_COMPONENT(LoginManager)
 public:
  LoginManager() = default;
  LoginManager(const LoginManager& other) : Common::SingletonMono<LoginManager>(other) {}
  bool WantsUpdate() const override { return false; }
  void OnDestroy() override { mTransport.reset(); }

  void getToken(const std::string& code);
  void loadImage(const std::string& url, engine::Image* image);

  // Where the picture of `url` is kept: avatars/<hash of url>.png in the user data folder.
  static std::filesystem::path CachedPicturePath(const std::string& url);
  // Tests replace the download transport; none restores the engine's.
  static void SetTransportOverride(std::shared_ptr<IHttpTransport> transport) { transportOverride() = std::move(transport); }

 private:
  IHttpTransport& Transport();
  static std::shared_ptr<IHttpTransport>& transportOverride() {
    static std::shared_ptr<IHttpTransport> transport;
    return transport;
  }

  std::shared_ptr<IHttpTransport> mTransport;
};
