/*
 * Loads the client settings on waking and answers from them which server, key and payload cipher
 * requests use. Reload copies the settings into the public fields and picks the server type.
 * ApiBaseUrl and Cipher look at that type on each call, so a changed mServerType takes effect
 * without a reload.
 */
#include "net/client/Config.h"

#include "data/ProfileManager.h"
#include "framework/LogUtils.h"

// Leaves out mCipher and mCipherKey, so a copy builds its own cipher when it first needs one.
Config::Config(const Config& other)
    : Common::SingletonMono<Config>(other),
      USER_AGREEMENT(other.USER_AGREEMENT),
      USER_PRIVACY_POLICY(other.USER_PRIVACY_POLICY),
      Email(other.Email),
      debug_appID(other.debug_appID),
      release_appID(other.release_appID),
      debug_key(other.debug_key),
      release_key(other.release_key),
      mServerType(other.mServerType),
      isGiveRed(other.isGiveRed),
      mSettings(other.mSettings),
      mLoaded(other.mLoaded) {}

void Config::Awake() {
  SingletonMono<Config>::Awake();
  Reload();
}

void Config::Reload() {
  try {
    mSettings = ClientSettings::Load(ClientSettings::DefaultPath());
    mLoaded = true;
  } catch (const ClientSettingsError& error) {
    // The game still starts; every request then fails with "网络错误".
    engine::Log::Error(error.what());
    // After a failed reload the fields below take the defaults, not the values of an earlier load.
    mSettings = ClientSettings{};
    mLoaded = false;
  }
  USER_AGREEMENT = mSettings.agreementHost + "agreement/kelvo/fwxy.html";
  USER_PRIVACY_POLICY = mSettings.agreementHost + "agreement/kelvo/yszc.html";
  Email = mSettings.supportEmail;
  debug_appID = mSettings.debugAppId;
  release_appID = mSettings.releaseAppId;
  debug_key = mSettings.debugKey;
  release_key = mSettings.releaseKey;
  mServerType = ProfileManager::Instance()->ServerRelease() ? ServerType::RELEASE : ServerType::DEBUG;
  // Cipher() compares only the key, so without this reset a new iv under an unchanged key would
  // keep the old cipher.
  mCipher.reset();
  mCipherKey.clear();
}

std::string Config::ApiBaseUrl() const {
  std::string configured;
  switch (mServerType) {
    case ServerType::RELEASE: configured = mSettings.releaseApiBaseUrl; break;
    case ServerType::DEBUG: configured = mSettings.debugApiBaseUrl; break;
    default: return {};
  }
  return configured.empty() ? embeddedBaseUrl() : configured;
}

bool Config::IsGiveRed() {
  if (isGiveRed) return true;
  // The floating tip belongs to the panel layer; until it exists the text goes to the log.
  LogUtils::Log("Tips", "<size=35>检测到您是不合法用户，有问题请联系邮箱\r\n " + Email + "</size>");
  return false;
}

std::shared_ptr<const PayloadCipher> Config::Cipher() {
  if (auto& shared = cipherOverride()) return shared;
  const std::string& key = appKey();
  if (mCipher && mCipherKey == key) return mCipher;
  mCipher = PayloadCipher::Make(key, mSettings.iv);
  // When Make gives none, the key stays empty and the next call tries again.
  mCipherKey = mCipher ? key : std::string();
  return mCipher;
}

std::string Config::WeChatApiHost() const {
  // The embedded host wins over the configured one here, the reverse of ApiBaseUrl.
  return embeddedWeChatHost().empty() ? mSettings.wechatApiHost : embeddedWeChatHost();
}
