#pragma once
// The client's build settings, read from config/client.json: server addresses, application
// ids and keys, the cipher's IV, pages and time-outs. Nothing of the kind is a constant in
// code. The file is chosen by SetPath (tests), SNACK_CLIENT_CONFIG, or the build's config folder.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

class ClientSettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ClientSettings {
  std::string releaseApiBaseUrl;  // empty: the embedded server
  std::string debugApiBaseUrl;    // empty: the embedded server
  std::int32_t releaseAppId = 0;
  std::string releaseKey;  // 16 ASCII characters
  std::int32_t debugAppId = 0;
  std::string debugKey;  // 16 ASCII characters
  std::string iv;        // 16 decimal digits
  std::string package;
  std::string agreementHost;  // ends with "/"
  std::string supportEmail;
  std::string wechatApiHost;  // the WeChat authorisation service the desktop host asks; ends with "/"
  std::string wechatAppId;    // the WeChat application id; the app secret is the server's alone
  double connectTimeoutSeconds = 5;
  double totalTimeoutSeconds = 15;
  std::filesystem::path embeddedServerConfig;  // absolute, resolved against the file's folder
  std::string embeddedDatabaseFile;
  // Settings of the development WeChat service the embedded server starts; empty: none.
  std::filesystem::path embeddedWeChatConfig;

  // Throws ClientSettingsError naming the faulty setting.
  static ClientSettings Parse(const std::string& text, const std::filesystem::path& folder);
  static ClientSettings Load(const std::filesystem::path& file);

  // The file set by SetPath, else SNACK_CLIENT_CONFIG, else <config folder>/client.json.
  static std::filesystem::path DefaultPath();
  static void SetPath(std::filesystem::path file);
};
