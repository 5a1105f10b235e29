/*
 * Pins the JSON form of the wire models: ToText turns a model into text, while FromText fills a
 * model from text and returns an error message, where an empty string means success. The tests
 * compare exact output, send values through both directions and feed in faulty input. BaseModel
 * puts an envelope around such a model, whose payload is read in a second step with DataAs.
 */
#include <gtest/gtest.h>

#include "net/wire/BaseModel.h"
#include "net/wire/CommConfigBean.h"
#include "net/wire/CommLoginRequest.h"
#include "net/wire/CommLoginResponse.h"
#include "net/wire/ServerRewardInfo.h"
#include "net/wire/UserDataSaveRequest.h"
#include "net/wire/WdConfig.h"
#include "net/wire/WithDrawRequest.h"

namespace {

// Dereferences the parse result unchecked, so the text must be a valid decimal.
base::Decimal Dec(const char* text) { return *base::Decimal::TryParse(text); }

TEST(WireJson, WritesUnsetTextsAsNullUnderTheirWireNames) {
  wire::CommLoginRequest login;
  login.app_id = 10021;
  login.device_id = "dev-1";
  login.country = "cn";
  // Set but empty, this must come out as "" and not as the null of the texts left unset.
  login.adid = "";
  EXPECT_EQ(wire::ToText(login),
            R"({"user_id":0,"app_id":10021,"platform":0,"token":null,"openid":null,"device_id":"dev-1",)"
            R"("name":null,"avatar_url":null,"country":"cn","adid":"","app_version":null,"code":null,"device_secret":null})");
}

TEST(WireJson, DecimalsKeepTheirDigitsBothWays) {
  wire::WdConfig config;
  ASSERT_EQ(wire::FromText(R"({"money_level":[{"money":0.30},{"money":5},{"money":1.2345}],"withdrawDailyMax":3})",
                           config),
            "");
  ASSERT_EQ(config.money_level.size(), 3u);
  EXPECT_EQ(config.money_level[0].money.ToString(), "0.30");
  EXPECT_EQ(config.money_level[1].money.ToString(), "5");
  const std::string text = wire::ToText(config);
  // The comma ends the number, so a form with extra digits such as 0.300 would not match.
  EXPECT_NE(text.find(R"("money":0.30,)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("money":1.2345,)"), std::string::npos) << text;
}

TEST(WireJson, RoundTripsANestedAnswer) {
  wire::ServerRewardInfo info;
  info.isValid = true;
  info.money = Dec("0.30");
  info.red_envelope_val = 3000;
  wire::CommLoginResponse user;
  user.ID = 7;
  user.created_at = 1766000000;
  user.money = Dec("12.3400");
  user.openid = "o-123";
  user.ext = {{std::string("vip"), 2}, {std::nullopt, 0}};
  user.session_token = "abc";
  info.user_info = user;

  const std::string text = wire::ToText(info);
  wire::ServerRewardInfo back;
  ASSERT_EQ(wire::FromText(text, back), "");
  EXPECT_EQ(back, info);
  // Compares digits, not just the amount: 12.34 would be a failure here.
  EXPECT_EQ(back.user_info->money.ToString(), "12.3400");
  EXPECT_EQ(wire::ToText(back), text);
}

TEST(WireJson, IgnoresUnknownKeysAndKeepsDefaultsOfMissingOnes) {
  wire::CommConfigBean bean;
  // A null counts like a missing key, and an object given in part changes that part:
  // customer_faceJiange gets max 9 and keeps min 2.
  ASSERT_EQ(wire::FromText(R"({"paidui_number":7,"no_such_field":[1,2],"customer_faceJiange":{"max":9},"guaji_inter":null})",
                           bean),
            "");
  wire::CommConfigBean expected;
  expected.paidui_number = 7;
  expected.customer_faceJiange.max = 9;
  EXPECT_EQ(bean, expected);
  EXPECT_EQ(bean.dirty_number_new.size(), 16u);
  EXPECT_EQ(bean.customer_faceJiange.min, 2);
}

TEST(WireJson, ReportsWrongTypesByFieldAndLeavesTheTargetAlone) {
  struct Case {
    const char* text;
    const char* field;  // part of the error
  };
  // 3000000000 is past the signed 32-bit limit of 2147483647, and 1e3 is refused as an integer
  // despite being a whole number.
  const Case cases[] = {
      {R"({"user_id":"1"})", "WithDrawRequest.user_id"},
      {R"({"wd_type":1.5})", "wd_type"},
      {R"({"user_id":3000000000})", "out of range"},
      {R"({"openid":5})", "openid"},
      {R"({"withdraw_value":"0.3"})", "withdraw_value"},
      {R"({"withdraw_value":true})", "withdraw_value"},
      {R"([1,2])", "expected an object"},
      {R"({"user_id":1,)", "malformed"},
      {R"({"t":1e3})", "WithDrawRequest.t: expected an integer"},
  };
  for (const auto& c : cases) {
    wire::WithDrawRequest request;
    // A value that occurs in none of the inputs, so a partial write would show, even from the
    // malformed text that starts with a readable user_id.
    request.user_id = 42;
    const std::string error = wire::FromText(c.text, request);
    EXPECT_NE(error.find(c.field), std::string::npos) << c.text << " -> " << error;
    EXPECT_EQ(request.user_id, 42) << c.text;
  }
}

TEST(WireJson, NamesTheEntryOfAListThatIsWrong) {
  wire::UserDataSaveRequest save;
  // List positions count from zero, so data[1] is the second entry; the first one is valid.
  EXPECT_EQ(wire::FromText(R"({"data":[{"data_k":"a","data_v":"{}"},{"data_k":1}]})", save),
            "UserDataSaveRequest.data[1].data_k: expected a text");
  EXPECT_EQ(wire::FromText(R"({"data":{"data_k":"a"}})", save), "UserDataSaveRequest.data: expected an array");
  EXPECT_EQ(wire::FromText(R"({"data":[null]})", save), "UserDataSaveRequest.data[0]: null entry");
}

TEST(WireJson, EnvelopeCarriesDataOnlyOnSuccess) {
  wire::WdConfig config;
  config.withdrawDailyMax = 3;
  EXPECT_EQ(wire::ToText(wire::BaseModel::Ok(config)),
            R"({"code":0,"message":"success","data":{"money_level":[],"withdrawDailyMax":3}})");
  EXPECT_EQ(wire::ToText(wire::BaseModel::Refusal(4006, "insufficient_balance")),
            R"({"code":4006,"message":"insufficient_balance","data":null})");

  wire::BaseModel envelope;
  ASSERT_EQ(wire::FromText(R"({"code":0,"message":"success","data":{"withdrawDailyMax":2,"money_level":[{"money":0.30}]}})",
                           envelope),
            "");
  wire::WdConfig back;
  ASSERT_EQ(envelope.DataAs(back), "");
  EXPECT_EQ(back.withdrawDailyMax, 2);
  EXPECT_EQ(back.money_level.at(0).money.ToString(), "0.30");
  // A refusal has null data, so DataAs must return an error instead of passing it off as a config.
  wire::BaseModel refusal = wire::BaseModel::Refusal(1, "x");
  EXPECT_NE(refusal.DataAs(back), "");
}

}  // namespace
