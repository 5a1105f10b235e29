#pragma once
// The build configuration: which server (test or release) is used, the application id and
// key of each, the agreement pages, the support address and the advert permission flag.
// Values come from config/client.json (ClientSettings); the server type from the
// preference ServerRelease. An empty API base URL in the settings means the embedded server,
// whose address EmbeddedServer reports here once it listens.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/SingletonMono.h"
#include "net/client/ClientSettings.h"
#include "net/client/ServerType.h"
#include "net/client/PayloadCipher.h"

class Config : public Common::SingletonMono<Config> {
  SNACK_COMPONENT(Config)
 public:
  Config() = default;
  Config(const Config& other);

  void Awake() override;
  bool WantsUpdate() const override { return false; }

  std::string USER_AGREEMENT;
  std::string USER_PRIVACY_POLICY;
  std::string Email;
  std::int32_t debug_appID = 0;
  std::int32_t release_appID = 0;
  std::string debug_key;
  std::string release_key;
  ServerType mServerType = ServerType::RELEASE;
  bool isGiveRed = true;

  std::int32_t appId() const { return mServerType == ServerType::RELEASE ? release_appID : debug_appID; }
  const std::string& appKey() const { return mServerType == ServerType::RELEASE ? release_key : debug_key; }
  const std::string& APPLICATION_ID() const { return mSettings.package; }
  const std::string& iv() const { return mSettings.iv; }
  // The API base URL of the selected server; the embedded server's when none is configured.
  std::string ApiBaseUrl() const;
  const ClientSettings& settings() const { return mSettings; }
  bool loaded() const { return mLoaded; }

  // False (after showing the blocked-user tip) when the player may not receive rewards.
  bool IsGiveRed();
  void SetIsGiveRed(bool value) { isGiveRed = value; }

  // The payload cipher of the selected server; none when the settings hold no usable key.
  std::shared_ptr<const PayloadCipher> Cipher();
  // Replaces every client's cipher (tests: one that answers later, as the browser's does);
  // none restores the platform's.
  static void SetCipherOverride(std::shared_ptr<const PayloadCipher> cipher) { cipherOverride() = std::move(cipher); }

  // Re-reads the settings file and the server type (tests switch ServerRelease).
  void Reload();

  static void SetEmbeddedBaseUrl(std::string url) { embeddedBaseUrl() = std::move(url); }
  static const std::string& EmbeddedBaseUrl() { return embeddedBaseUrl(); }
  // The WeChat host the desktop host's login asks: the embedded development service while it
  // runs, else the configured one.
  std::string WeChatApiHost() const;
  static void SetEmbeddedWeChatHost(std::string url) { embeddedWeChatHost() = std::move(url); }

 private:
  static std::string& embeddedWeChatHost() {
    static std::string url;
    return url;
  }
  static std::shared_ptr<const PayloadCipher>& cipherOverride() {
    static std::shared_ptr<const PayloadCipher> cipher;
    return cipher;
  }
  static std::string& embeddedBaseUrl() {
    static std::string url;
    return url;
  }

  ClientSettings mSettings;
  bool mLoaded = false;
  std::shared_ptr<const PayloadCipher> mCipher;
  std::string mCipherKey;  // the key mCipher was made with
};
