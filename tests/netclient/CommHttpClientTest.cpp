// The transport against a scripted loopback server: URLs, headers, the cipher and the one
// callback each kind of answer ends in.

#include <condition_variable>
#include <optional>

#include "ClientFixture.h"
#include "ScriptedServer.h"
#include "data/ProfileManager.h"
#include "net/wire/ServerTimeResponse.h"

namespace clienttest {
namespace {

// Sends requests through the real HTTP client to a scripted server on the loopback and checks both
// what goes over the wire and what the caller gets back. Serve starts a server and points the base
// URL at it, a POST goes out, and PumpUntil steps the engine until the callback has run and
// written its arguments here. One struct serves typed and text requests: the first kind fills
// data, the second fills text.
struct Outcome {
  int calls = 0;
  bool success = false;
  std::string message;
  std::optional<wire::ServerTimeResponse> data;
  std::optional<std::string> text;
};

class CommHttpClientTest : public ClientFixture {
 protected:
  // Has to run before the request, as it also sets the base URL. On a repeated call the new server
  // is built before the old one is destroyed, so the URL is set again each time.
  void Serve(ScriptedServer::Script script) {
    server = std::make_unique<ScriptedServer>(std::move(script));
    Config::SetEmbeddedBaseUrl(server->BaseUrl());
  }
  // The base class calls StopWorld a second time, so StopWorld has to stand being run twice.
  void TearDown() override {
    StopWorld();  // the HTTP client ends before the server it talks to
    server.reset();
    ClientFixture::TearDown();
  }

  // The callback shares ownership of the outcome, so it still has somewhere to write if it comes
  // after the wait has given up and this method has returned.
  Outcome PostTyped(const std::string& path = "en/get/servertime") {
    auto outcome = std::make_shared<Outcome>();
    CommHttpClient::Instance()->POST<wire::ServerTimeResponse>(
        path, std::string(R"({"user_id":1})"),
        [outcome](bool success, const std::string& message, std::optional<wire::ServerTimeResponse> data) {
          ++outcome->calls;
          outcome->success = success;
          outcome->message = message;
          outcome->data = data;
        });
    EXPECT_TRUE(PumpUntil([&] { return outcome->calls > 0; }));
    return *outcome;
  }

  std::unique_ptr<ScriptedServer> server;
};

TEST_F(CommHttpClientTest, CheckUrlPutsPathsBelowTheBaseUrl) {
  struct Case {
    std::string base, url, expected;
  };
  // Base and path are joined with one slash, whichever side brings it. Only one leading slash is
  // dropped: "//x" below ".../api/" gives ".../api//x". Full URLs come back unchanged, and so does
  // a path with "https" inside it.
  const std::vector<Case> cases = {
      {"http://h:1/api", "en/user/login", "http://h:1/api/en/user/login"},
      {"http://h:1/api", "/en/user/login", "http://h:1/api/en/user/login"},
      {"http://h:1/api/", "/en/user/login", "http://h:1/api/en/user/login"},
      {"http://h:1/api/", "//x", "http://h:1/api//x"},
      {"http://h:1/api/", "http://other:2/a", "http://other:2/a"},
      {"http://h:1/api/", "see-https-path", "see-https-path"},
  };
  for (const auto& c : cases) {
    // Only the text of the URL is built here, so no server has to listen at these addresses.
    Config::SetEmbeddedBaseUrl(c.base);
    EXPECT_EQ(CommHttpClient::Instance()->checkUrl(c.url), c.expected) << c.base << " + " << c.url;
  }
}

TEST_F(CommHttpClientTest, EachKindOfAnswerEndsInOneCallback) {
  // body: an envelope to encipher with the application key, or (raw) the body as sent.
  struct Case {
    const char* name;
    unsigned status;
    std::string body;
    bool raw;
    bool success;
    std::string message;
    bool hasData;
  };
  // Success needs both status 200 and code 0: the status 500 row carries a good envelope and still
  // fails. Code 0 with null data is a success without a value. Bodies that cannot be deciphered,
  // parsed or converted to the typed data share one message, while a refusal passes on the
  // server's own.
  const std::vector<Case> cases = {
      {"success", 200, R"({"code":0,"message":"success","data":{"servertime":1766455200}})", false, true, "success", true},
      {"success without data", 200, R"({"code":0,"message":"success","data":null})", false, true, "success", false},
      {"refusal", 200, R"({"code":3001,"message":"unknown_key","data":null})", false, false, "unknown_key", false},
      {"status 500", 500, R"({"code":0,"message":"success","data":{"servertime":1}})", false, false, "网络错误", false},
      {"not base64", 200, "%%% not cipher text", true, false, "解析错误", false},
      {"wrong key", 200, wire::AesCbcUtil("0123456789abcdef", "0000000000000000").Encrypt("{}"), true, false, "解析错误", false},
      {"not JSON", 200, "<html>", false, false, "解析错误", false},
      {"data of the wrong type", 200, R"({"code":0,"message":"success","data":{"servertime":"soon"}})", false, false, "解析错误", false},
  };
  for (const auto& c : cases) {
    // Raw rows go out as they are, since enciphering them would turn them into valid cipher text
    // and the decipher step would no longer fail.
    const ScriptedServer::Answer answer{c.status, c.raw ? c.body : Envelope(c.body)};
    // The answer is made beforehand and captured by value, so the handler needs nothing from the
    // test while it serves.
    Serve([answer](const SeenRequest&) { return answer; });
    const Outcome outcome = PostTyped();
    EXPECT_EQ(outcome.success, c.success) << c.name;
    EXPECT_EQ(outcome.message, c.message) << c.name;
    EXPECT_EQ(outcome.data.has_value(), c.hasData) << c.name;
    if (c.hasData) {
      EXPECT_EQ(outcome.data->servertime, 1766455200);
    }
    // Let anything else that might arrive arrive; there must be nothing.
    EXPECT_TRUE(PumpUntil([&] { return engine->mainThread().Pending() == 0; }));
    EXPECT_EQ(outcome.calls, 1) << c.name;
  }
}

TEST_F(CommHttpClientTest, TextResultOfARefusalIsAFailureWithTheServersMessage) {
  const std::string refusal = R"({"code":3001,"message":"unknown_key","data":null})";
  const ScriptedServer::Answer answer{200, Envelope(refusal)};
  Serve([answer](const SeenRequest&) { return answer; });
  auto outcome = std::make_shared<Outcome>();
  // Asking for std::string gives the caller the answer as text instead of a parsed type, so the
  // refusal has to be noticed without any conversion to fail on.
  CommHttpClient::Instance()->POST<std::string>("en/user/data", std::string("{}"),
                                                [outcome](bool success, const std::string& message, std::optional<std::string> text) {
                                                  ++outcome->calls;
                                                  outcome->success = success;
                                                  outcome->message = message;
                                                  outcome->text = text;
                                                });
  ASSERT_TRUE(PumpUntil([&] { return outcome->calls > 0; }));
  // A refused save must never read as a stored one.
  EXPECT_FALSE(outcome->success);
  EXPECT_EQ(outcome->message, "unknown_key");
  // The refusal's body is not handed over as text either, so a caller cannot take it for stored
  // data.
  EXPECT_FALSE(outcome->text);
}

TEST_F(CommHttpClientTest, ServerThatIsDownGivesNetworkErrorOnce) {
  // The server is started only to get a port that was free; its script is not expected to run.
  Serve([](const SeenRequest&) { return ScriptedServer::Answer{}; });
  // Copied before the reset, since the server object can no longer be asked afterwards.
  const std::string url = server->BaseUrl();
  server.reset();  // nothing listens on that port any more
  Config::SetEmbeddedBaseUrl(url);
  const Outcome outcome = PostTyped();
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_FALSE(outcome.success);
  EXPECT_EQ(outcome.message, "网络错误");
}

TEST_F(CommHttpClientTest, AnswerSlowerThanTheTotalTimeOutGivesNetworkError) {
  // The handler holds references to these three locals, so they have to outlive the server.
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  const ScriptedServer::Answer answer{200, Envelope(R"({"code":0,"message":"success","data":{"servertime":1}})")};
  Serve([&, answer](const SeenRequest&) {
    std::unique_lock lock(mutex);
    // The handler is held until the test lets it go, so the answer cannot beat the time-out on a
    // fast machine. The condition covers a wake-up without cause and a release that came before
    // the wait began.
    released.wait(lock, [&] { return release; });
    return answer;
  });
  // Shortens the total time-out to 0.3 s, so the test does not sit through the shipped one. It has
  // to be in place before the request starts.
  UseSettings([](nlohmann::json& json) { json["http"]["total_timeout_seconds"] = 0.3; });
  const Outcome outcome = PostTyped();
  {
    // The flag changes under the lock the handler tests it with; otherwise the notification could
    // fall between its test and its wait and be lost.
    std::lock_guard lock(mutex);
    release = true;
  }
  released.notify_all();
  server.reset();  // the handler's wait uses this test's locals: end it before they go
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.message, "网络错误");
}

TEST_F(CommHttpClientTest, SendsTheFixedHeadersInOrderAndAnEncryptedBody) {
  const ScriptedServer::Answer answer{200, Envelope(R"({"code":0,"message":"success","data":null})")};
  Serve([answer](const SeenRequest&) { return answer; });
  auto outcome = std::make_shared<Outcome>();
  // The token and the request id each end up in a header of their own; the third option stays
  // unset.
  RequestOptions options{std::string("tok-123"), std::string("req-1"), std::nullopt};
  // The body holds non-ASCII text in a key and in a value, so a wrong conversion of the UTF-8
  // bytes before the cipher would show in the comparison below.
  CommHttpClient::Instance()->POST<std::string>(
      "/en/user/data", std::string(R"({"user_id":7,"名字":"小吃"})"),
      [outcome](bool, const std::string&, std::optional<std::string>) { ++outcome->calls; }, true, true, options);
  ASSERT_TRUE(PumpUntil([&] { return outcome->calls > 0; }));

  ASSERT_EQ(server->Count(), 1u);
  // A copy, so it stays valid whatever Requests() returns.
  const SeenRequest seen = server->Requests().front();
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.target, "/api/en/user/data");
  std::vector<std::string> ours;
  // The HTTP library adds headers of its own, such as Host, so only the known names are kept.
  // Comparing the whole list then checks presence, order and duplicates at once.
  for (const auto& [name, value] : seen.headers) {
    for (const char* known : {"lang", "iv", "Content-Type", "Pkg-Name", "app_id", "Authorization", "X-Request-Id"})
      if (name == known) ours.push_back(name);
  }
  EXPECT_EQ(ours, (std::vector<std::string>{"lang", "iv", "Content-Type", "Pkg-Name", "app_id", "Authorization", "X-Request-Id"}));
  EXPECT_EQ(seen.Header("lang"), "cn");
  EXPECT_EQ(seen.Header("iv"), "8205169374026531");
  EXPECT_EQ(seen.Header("Content-Type"), "application/json;charset=utf-8");
  EXPECT_EQ(seen.Header("Pkg-Name"), "com.snackstreet.game");
  EXPECT_EQ(seen.Header("app_id"), "10021");
  EXPECT_EQ(seen.Header("Authorization"), "Bearer tok-123");
  // Deciphering with the application's key gives the text exactly as passed in, so the body is
  // enciphered as it stands and not parsed and written out again.
  EXPECT_EQ(Plain(seen.body), R"({"user_id":7,"名字":"小吃"})");
  // The token never reaches the log.
  EXPECT_EQ(CountLog("tok-123"), 0);
}

TEST_F(CommHttpClientTest, DebugServerUsesTheDebugUrlIdAndKey) {
  // Enciphered with the debug key, so the client can report success only if it deciphers with that
  // key too.
  const ScriptedServer::Answer answer{200, wire::AesCbcUtil("SnkStDbg2026Key!", "8205169374026531").Encrypt(R"({"code":0,"message":"success","data":null})")};
  Serve([answer](const SeenRequest&) { return answer; });
  // The extra "debug/" makes the two base URLs differ on one server: the target seen below shows
  // that the debug URL was taken and not the one Serve had set.
  UseSettings([&](nlohmann::json& json) { json["debug_api_base_url"] = server->BaseUrl() + "debug/"; });
  // The choice of server is kept in the profile and read when the configuration loads, so the flag
  // is set first and Reload follows; the reload inside UseSettings came too early for it.
  ProfileManager::Instance()->SetServerRelease(false);
  Config::Instance()->Reload();
  ASSERT_EQ(Config::Instance()->mServerType, ServerType::DEBUG);

  const Outcome outcome = PostTyped("en/get/servertime");
  EXPECT_TRUE(outcome.success) << outcome.message;  // answered with the debug key
  const SeenRequest seen = server->Requests().front();
  EXPECT_EQ(seen.target, "/api/debug/en/get/servertime");
  EXPECT_EQ(seen.Header("app_id"), "10022");
  // The request has to use the debug key as well, not only the reading of the answer.
  EXPECT_EQ(wire::AesCbcUtil("SnkStDbg2026Key!", "8205169374026531").Decipher(seen.body), R"({"user_id":1})");
}

}  // namespace
}  // namespace clienttest
