/*
 * Runs a login as two HTTP requests with the player's approval between them: the user list, a pick
 * by a hash of the device id, then the code for that user. Start drives the chain through nested
 * callbacks, Get sends the requests and Finish closes the run, on success as well as on failure.
 * The in-progress flag spans the whole chain, so a second Start is turned away until Finish has
 * run. onCode is called on success alone; a failure shows only as a warning in the log.
 */
#include "host/DesktopWeChatLogin.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "framework/LogUtils.h"

namespace {

constexpr double kTimeoutSeconds = 10;

// Only letters, digits and _ reach the query; the service names its users that way.
bool SafeName(std::string_view text) {
  // The loop alone would accept empty text, so it is refused here. 64 characters pass, 65 do not.
  if (text.empty() || text.size() > 64) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// A missing key and a value that is not a string both give empty text, so a malformed entry is
// dropped by SafeName in Start instead of throwing.
std::string Field(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// The remainder depends on the length of the list too: a hash of 23 picks index 2 among 3 users
// but index 3 among 4.
std::size_t DesktopWeChatLogin::UserIndexFor(std::string_view deviceId, std::size_t users) {
  if (users == 0) return 0;
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a: stable across runs and builds
  // Bytes are read as unsigned because a plain char may be signed, and a sign-extended byte would
  // change the hash between platforms. The multiplication wraps modulo 2^64.
  for (unsigned char c : deviceId) hash = (hash ^ c) * 1099511628211ull;
  return static_cast<std::size_t>(hash % users);
}

void DesktopWeChatLogin::Get(const std::string& url, std::function<void(const engine::HttpResponse&)> done) {
  engine::HttpRequest request;
  request.url = url;
  request.connectTimeoutSeconds = kTimeoutSeconds;
  request.totalTimeoutSeconds = kTimeoutSeconds;
  // The callbacks passed in capture `this`, so the guard holds a weak pointer to mAlive and drops
  // the answer once the object is gone.
  auto guarded = [alive = std::weak_ptr<int>(mAlive), done = std::move(done)](const engine::HttpResponse& answer) {
    if (!alive.expired()) done(answer);
  };
  // The override is looked up for each request. The engine's client is built only when there is
  // none, so a test with an override needs no engine here.
  if (const Send& send = sendOverride()) return send(std::move(request), std::move(guarded));
  if (!mClient) mClient = std::make_unique<engine::HttpClient>(engine::Engine::Current().mainThread());
  mClient->Send(std::move(request), std::move(guarded));
}

void DesktopWeChatLogin::Finish(std::string_view why) {
  mInProgress = false;
  if (!why.empty()) LogUtils::LogWarn("AndroidManager", "loginWx:", std::string(why));
}

void DesktopWeChatLogin::Start(const std::string& apiHost, const std::string& appId, std::string_view deviceId,
                               std::function<void(const std::string& code)> onCode) {
  if (apiHost.empty() || !SafeName(appId)) return Finish("no WeChat service configured");
  if (mInProgress) return;  // one login at a time; the running one answers
  mInProgress = true;
  Get(apiHost + "dev/users", [this, apiHost, appId, device = std::string(deviceId),
                              onCode = std::move(onCode)](const engine::HttpResponse& answer) mutable {
    if (!answer.transportOk || answer.status != 200) return Finish("WeChat is not reachable");
    // Parsing without exceptions turns a malformed body into a value that is not an object, which
    // ends below as an empty user list.
    auto json = nlohmann::json::parse(answer.body, nullptr, false);
    std::vector<TestUser> users;
    if (json.is_object() && json.contains("users") && json["users"].is_array()) {
      for (const auto& entry : json["users"]) {
        if (!entry.is_object()) continue;
        TestUser user{Field(entry, "user"), Field(entry, "nickname"), Field(entry, "headimgurl")};
        if (SafeName(user.user)) users.push_back(std::move(user));
      }
    }
    if (users.empty()) return Finish("WeChat lists no test user");
    TestUser chosen = users[UserIndexFor(device, users.size())];
    auto decide = [this, apiHost, appId, user = chosen.user, onCode = std::move(onCode)](bool approved) {
      if (!approved) return Finish("the player cancelled the WeChat login");
      // Both values have passed SafeName, so they can stand in the query without escaping.
      Get(apiHost + "dev/authorize?appid=" + appId + "&user=" + user,
          [this, onCode](const engine::HttpResponse& grant) {
            // A failed exchange becomes a null value and so an empty code, which gives every
            // failure here the same exit.
            auto body = grant.transportOk && grant.status == 200
                            ? nlohmann::json::parse(grant.body, nullptr, false)
                            : nlohmann::json();
            const std::string code = body.is_object() ? Field(body, "code") : std::string();
            if (code.empty()) return Finish("WeChat gave no authorisation code");
            // Clearing the flag before onCode lets that callback start another login.
            Finish({});
            if (onCode) onCode(code);
          });
    };
    if (const Approval& ask = approval()) {
      // The approval may answer long after this callback returned, so it needs a guard of its own.
      ask(chosen, [alive = std::weak_ptr<int>(mAlive), decide = std::move(decide)](bool approved) mutable {
        if (!alive.expired()) decide(approved);
      });
    } else {
      decide(true);
    }
  });
}
