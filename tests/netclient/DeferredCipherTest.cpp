// The transport with a payload cipher and a request signer that answer later, as the
// browser's do: a request leaves only once sealed and signed, its answer is read only once
// opened, and every request still ends in exactly one callback.

#include <functional>
#include <vector>

#include "ClientFixture.h"
#include "RecordingTransport.h"
#include "net/client/MemoryPlayerSession.h"
#include "net/client/PayloadCipher.h"
#include "net/client/RequestSigner.h"
#include "net/wire/RequestSignature.h"
#include "net/wire/ServerTimeResponse.h"

namespace clienttest {
namespace {

// Seals "x" as "sealed:x" and opens only what it sealed, each when the test says.
class DeferredCipher final : public PayloadCipher {
 public:
  // The text and callback are copied into the job, because the call returns long before the job
  // runs. The flag refuseToSeal is read when the job runs, so a test can still change it after the
  // request is made.
  void Encrypt(std::string plain, Sealed done) const override {
    pending.push_back([this, plain, done] { done(refuseToSeal ? std::nullopt : std::optional("sealed:" + plain)); });
  }
  void Decipher(std::string base64, Opened done) const override {
    // Text without the "sealed:" prefix gives no plain text and BadPadding. The 7 below is the
    // length of that prefix, so "sealed:x" opens as "x".
    pending.push_back([base64, done] {
      if (base64.rfind("sealed:", 0) != 0) return done(std::nullopt, wire::CipherError::BadPadding);
      done(base64.substr(7), wire::CipherError::None);
    });
  }
  // Runs what was asked so far; returns how many.
  size_t Answer() const {
    // The queue is moved out before its jobs run, because a job may lead to new work being queued,
    // and growing the vector during the loop would invalidate it. Such new work waits for the next
    // call and is not in the returned count.
    auto now = std::move(pending);
    // A moved-from vector is valid but its content is unspecified; clearing it makes sure it
    // starts empty.
    pending.clear();
    for (auto& job : now) job();
    return now.size();
  }

  bool refuseToSeal = false;
  // Mutable because Encrypt and Decipher are const in the interface yet have to queue their work
  // here.
  mutable std::vector<std::function<void()>> pending;
};

// Signs "text" as "sig(key|text)" when the test says, or refuses.
class DeferredSigner final : public RequestSigner {
 public:
  // The key and the text both end up in the signature, so a test can read from the header exactly
  // what was signed and with which key.
  void Sign(std::string key, std::string text, Signed done) const override {
    pending.push_back([this, key, text, done] {
      done(refuse ? std::nullopt : std::optional("sig(" + key + "|" + text + ")"));
    });
  }
  size_t Answer() const {
    // The same move-then-run pattern as in the cipher, so that each call advances the signing by
    // one step only.
    auto now = std::move(pending);
    pending.clear();
    for (auto& job : now) job();
    return now.size();
  }

  bool refuse = false;
  mutable std::vector<std::function<void()>> pending;
};

// Calls are counted and not just flagged, so that a callback that runs twice is caught; the other
// fields hold what the latest call brought.
struct Outcome {
  int calls = 0;
  bool success = false;
  std::string message;
  std::optional<wire::ServerTimeResponse> data;
};

// Both the transport and the cipher are stepped by hand, so a request moves only when the test
// answers the cipher, then the signer if there is one, then the transport, then the cipher again
// for the answer.
class DeferredCipherTest : public ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    Config::SetEmbeddedBaseUrl("http://127.0.0.1:1/api/");
    transport = std::make_shared<RecordingTransport>();
    CommHttpClient::SetTransportOverride(transport);
    cipher = std::make_shared<DeferredCipher>();
    Config::SetCipherOverride(cipher);
    session.userInfo.ID = 5;
    CommHttpManager::SetPlayerSession(&session);
  }
  void TearDown() override {
    // The overrides are static and would carry over into the next test. The signer and its clock
    // are reset here too, although only one test sets them.
    Config::SetCipherOverride(nullptr);
    CommHttpClient::SetSignerOverride(nullptr);
    CommHttpClient::SetSigningClock(nullptr);
    ClientFixture::TearDown();
  }

  std::shared_ptr<Outcome> Post(const RequestOptions& options = {}) {
    // The callback holds its own share of the outcome, so an answer that arrives after the caller
    // has let go of it still writes to live memory.
    auto outcome = std::make_shared<Outcome>();
    CommHttpClient::Instance()->POST<wire::ServerTimeResponse>(
        "en/get/servertime", std::string(R"({"user_id":5})"),
        [outcome](bool success, const std::string& message, std::optional<wire::ServerTimeResponse> data) {
          ++outcome->calls;
          outcome->success = success;
          outcome->message = message;
          outcome->data = data;
        },
        true, true, options);
    return outcome;
  }
  static std::string Header(const engine::HttpRequest& request, const std::string& name) {
    for (const auto& [key, value] : request.headers) {
      if (key == name) return value;
    }
    return {};
  }

  std::shared_ptr<RecordingTransport> transport;
  std::shared_ptr<DeferredCipher> cipher;
  MemoryPlayerSession session;
};

// Each step is checked before and after: nothing is sent until the first cipher answer, and no
// callback runs until the second.
TEST_F(DeferredCipherTest, TheRequestLeavesWhenSealedAndTheAnswerIsReadWhenOpened) {
  auto outcome = Post();
  EXPECT_TRUE(transport->sent.empty()) << "sent before it was sealed";
  ASSERT_EQ(cipher->Answer(), 1u);
  ASSERT_EQ(transport->sent.size(), 1u);
  EXPECT_EQ(transport->sent[0].request.body, R"(sealed:{"user_id":5})");

  transport->Answer(0, R"(sealed:{"code":0,"message":"success","data":{"servertime":1766455200}})");
  EXPECT_EQ(outcome->calls, 0) << "read before it was opened";
  ASSERT_EQ(cipher->Answer(), 1u);
  EXPECT_EQ(outcome->calls, 1);
  EXPECT_TRUE(outcome->success);
  ASSERT_TRUE(outcome->data);
  EXPECT_EQ(outcome->data->servertime, 1766455200);
  // Nothing is left in the queue, so the answer was opened once and no further request is being
  // sealed.
  EXPECT_EQ(cipher->Answer(), 0u);
}

// Sealing and opening fail in turn. The first ends as a network error because nothing was sent,
// the second as a parse error because an answer did arrive.
TEST_F(DeferredCipherTest, EachFailureOfTheCipherEndsInOneCallback) {
  // A cipher that cannot seal (a page without its crypto): nothing is sent.
  cipher->refuseToSeal = true;
  auto unsealed = Post();
  cipher->Answer();
  EXPECT_TRUE(transport->sent.empty());
  EXPECT_EQ(unsealed->calls, 1);
  EXPECT_EQ(unsealed->message, CommHttpClient::kNetworkError);

  // An answer it cannot open.
  cipher->refuseToSeal = false;
  auto unopened = Post();
  cipher->Answer();
  // The refused request never reached the transport, so this one is the first there and has index
  // 0.
  ASSERT_EQ(transport->sent.size(), 1u);
  transport->Answer(0, "not sealed by this key");
  cipher->Answer();
  EXPECT_EQ(unopened->calls, 1);
  EXPECT_FALSE(unopened->success);
  EXPECT_EQ(unopened->message, CommHttpClient::kParseError);
  EXPECT_EQ(cipher->Answer(), 0u);
}

TEST_F(DeferredCipherTest, TheConfigurationQueryIsSealedBeforeItsUrlIsMade) {
  CommHttpManager::Instance()->GetConfig("config");
  EXPECT_TRUE(transport->sent.empty());
  ASSERT_EQ(cipher->Answer(), 1u);
  ASSERT_EQ(transport->sent.size(), 1u);
  const std::string& url = transport->sent[0].request.url;
  // The colon of "sealed:" appears as %3A, which shows that the cipher's output was escaped and
  // put into the address, not the plain query.
  EXPECT_NE(url.find("en/user/config?en=sealed%3A"), std::string::npos) << url;
  EXPECT_EQ(transport->sent[0].request.method, "GET");
}

TEST_F(DeferredCipherTest, ASignedRequestLeavesOnceSignedOverTheSealedBody) {
  auto signer = std::make_shared<DeferredSigner>();
  CommHttpClient::SetSignerOverride(signer);
  // A fixed clock makes the timestamp known, so the expected signature below can be worked out in
  // full.
  CommHttpClient::SetSigningClock([] { return std::int64_t{1766455200}; });
  // The second value comes back as the request id in the signed text and the third as the key that
  // signs it.
  const RequestOptions options{"tok-5", "rid-1", "key-5"};

  auto outcome = Post(options);
  // The signer has not even been asked yet: it signs the sealed body, which does not exist until
  // the cipher answers.
  EXPECT_EQ(signer->Answer(), 0u) << "signed before it was sealed";
  ASSERT_EQ(cipher->Answer(), 1u);
  EXPECT_TRUE(transport->sent.empty()) << "sent before it was signed";
  ASSERT_EQ(signer->Answer(), 1u);
  ASSERT_EQ(transport->sent.size(), 1u);
  const auto& sent = transport->sent[0].request;
  // The expected text is built with the sealed body, so signing the plain one would fail here. It
  // also covers the method, path, timestamp and request id.
  EXPECT_EQ(Header(sent, "X-Signature"),
            "sig(key-5|" + wire::RequestSignature::Canonical("POST", "en/get/servertime", 1766455200, "rid-1",
                                                             R"(sealed:{"user_id":5})") + ")");
  // The header must carry the same second that was signed, so the clock value has to be used for
  // both.
  EXPECT_EQ(Header(sent, "X-Timestamp"), "1766455200");
  transport->Answer(0, R"(sealed:{"code":0,"message":"success","data":{"servertime":1766455200}})");
  cipher->Answer();
  EXPECT_EQ(outcome->calls, 1);
  EXPECT_TRUE(outcome->success);

  // A signer that cannot sign (a page without its crypto): nothing is sent, one callback.
  signer->refuse = true;
  auto refused = Post(options);
  // Sealing still succeeds here, so the refusal comes at the second step, after the cipher and
  // before the transport.
  cipher->Answer();
  signer->Answer();
  // The one request counted is the signed one from the first half of the test.
  EXPECT_EQ(transport->sent.size(), 1u);
  EXPECT_EQ(refused->calls, 1);
  EXPECT_EQ(refused->message, CommHttpClient::kNetworkError);
}

}  // namespace
}  // namespace clienttest
