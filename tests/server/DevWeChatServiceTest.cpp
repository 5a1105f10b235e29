// The development WeChat service answers as WeChat does, without a network in between.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ServerFixture.h"
#include "devwechat/DevWeChatService.h"

namespace servertest {
namespace {

// Hands GET requests built in memory straight to the service's Handle and checks the sign-in
// chain: a user name gives a code, Exchange turns the code into a token, and the token with its
// openid opens the profile. Time comes from now_, which the service reads through a callback, so a
// test ages codes and tokens by adding seconds to it. Refusals are recognised by the errcode in
// the JSON body.
class DevWeChat : public testing::Test {
 protected:
  DevWeChat() : service_(devwechat::DevWeChatSettings::Load(SourceFile("config/devwechat.json")), [this] { return now_; }) {
    // Nothing connects to this address; it only has to reappear as the start of the avatar link in
    // a profile.
    service_.SetBaseUrl("http://127.0.0.1:9/");
  }

  server::HttpResponse Get(const std::string& target) {
    // Beast writes the HTTP version as major times ten plus minor, so 11 is HTTP/1.1.
    server::HttpRequest request{boost::beast::http::verb::get, target, 11};
    return service_.Handle(request);
  }
  nlohmann::json Json(const std::string& target) { return nlohmann::json::parse(Get(target).body()); }

  // Builds the target without sending it, so a test can present the same code twice.
  std::string Exchange(const std::string& code) {
    const auto& s = service_.settings();
    return "/sns/oauth2/access_token?appid=" + s.app_id + "&secret=" + s.app_secret + "&code=" + code +
           "&grant_type=authorization_code";
  }

  // Declared before service_, so it has its value before the service is constructed with the clock
  // that reads it.
  std::int64_t now_ = 1766455200;
  devwechat::DevWeChatService service_;
};

TEST_F(DevWeChat, ACodeBecomesOneTokenForTheUsersStableIdentity) {
  const std::string appid = service_.settings().app_id;
  auto code = Json("/dev/authorize?appid=" + appid + "&user=xiaohong").at("code").get<std::string>();
  auto token = Json(Exchange(code));
  EXPECT_EQ(token.at("openid"), service_.OpenIdOf("xiaohong"));
  EXPECT_EQ(token.at("unionid"), service_.UnionIdOf("xiaohong"));
  EXPECT_EQ(Json(Exchange(code)).at("errcode"), 40029);  // used once

  auto profile = Json("/sns/userinfo?access_token=" + token.at("access_token").get<std::string>() +
                      "&openid=" + service_.OpenIdOf("xiaohong"));
  EXPECT_EQ(profile.at("nickname"), "小红");
  EXPECT_EQ(profile.at("headimgurl"), "http://127.0.0.1:9/avatar/xiaohong.png");
  EXPECT_FALSE(profile.contains("errcode"));

  // Another instance (a restart) gives the same identities; users differ from each other.
  devwechat::DevWeChatService restarted(service_.settings());
  EXPECT_EQ(restarted.OpenIdOf("xiaohong"), service_.OpenIdOf("xiaohong"));
  EXPECT_NE(service_.OpenIdOf("xiaoming"), service_.OpenIdOf("xiaohong"));
}

TEST_F(DevWeChat, RefusalsCarryWeChatsErrorCodes) {
  const auto& s = service_.settings();
  // A valid code, so the wrong secret is the one fault in the case that uses it.
  const std::string code = service_.IssueCode("xiaoming");
  struct Case {
    std::string target;
    int errcode;
  };
  // One fault a row: unknown user, foreign app id, wrong secret, absent code, unknown token.
  const Case cases[] = {
      {"/dev/authorize?appid=" + s.app_id + "&user=nobody", 40003},
      {"/dev/authorize?appid=wxother&user=xiaoming", 40013},
      {"/sns/oauth2/access_token?appid=" + s.app_id + "&secret=wrong&code=" + code + "&grant_type=authorization_code",
       40125},
      {"/sns/oauth2/access_token?appid=" + s.app_id + "&secret=" + s.app_secret + "&grant_type=authorization_code",
       41008},
      {"/sns/userinfo?access_token=forged&openid=" + service_.OpenIdOf("xiaoming"), 40001},
  };
  for (const auto& c : cases) EXPECT_EQ(Json(c.target).at("errcode"), c.errcode) << c.target;

  // The code survived the refused exchanges; it expires after its lifetime.
  now_ += s.code_lifetime_seconds + 1;
  // An expired code gets the same errcode as a used one.
  EXPECT_EQ(Json(Exchange(code)).at("errcode"), 40029);

  auto fresh = Json(Exchange(service_.IssueCode("xiaoming")));
  // The token is good but belongs to xiaoming, so another user's openid is refused.
  EXPECT_EQ(Json("/sns/userinfo?access_token=" + fresh.at("access_token").get<std::string>() +
                 "&openid=" + service_.OpenIdOf("xiaogang"))
                .at("errcode"),
            40003);
  // The token was issued after the first jump, so its lifetime counts from there. An expired token
  // answers 42001, a never issued one 40001.
  now_ += s.token_lifetime_seconds + 1;
  EXPECT_EQ(Json("/sns/userinfo?access_token=" + fresh.at("access_token").get<std::string>() +
                 "&openid=" + service_.OpenIdOf("xiaoming"))
                .at("errcode"),
            42001);
}

TEST_F(DevWeChat, AvatarsArePngPicturesAndInjectedFailuresHitOnlyWeChatCalls) {
  auto avatar = Get("/avatar/xiaogang.png");
  EXPECT_EQ(avatar.result_int(), 200);
  // The eight bytes are the fixed signature that opens a PNG file.
  EXPECT_EQ(avatar.body().substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(Get("/avatar/nobody.png").result_int(), 404);

  service_.FailNext(500);
  // The injected failure is spent by one call. The second call gets status 200 although "x" was
  // never issued, because a refusal travels in the body.
  EXPECT_EQ(Get(Exchange("x")).result_int(), 500);
  EXPECT_EQ(Get(Exchange("x")).result_int(), 200);
}

}  // namespace
}  // namespace servertest
