// The cost of one "user_info" save on the wire: building the request, its JSON text and the
// cipher (client side), and deciphering and reading it back (server side).
#include <benchmark/benchmark.h>

#include "base/JsonParse.h"
#include "net/wire/AesCbcUtil.h"
#include "net/wire/UserDataSaveRequest.h"
#include "net/wire/Utf8.h"

namespace {

constexpr const char* kKey = "SnkStRel2026Key!";
constexpr const char* kIv = "8205169374026531";

// A main record of about 2 KiB, shaped like the game's: counters, lists, a map and tiers.
std::string Record2K() {
  std::string record = R"({"RvCount":12,"OpenNum":3,"LastTime":"12/23/2025 10:00:00","Gold":123456,"IsGuide":true,)"
                       R"("TaskStep":7,"StreetLevel":4,"ReceptionLevel":3,"StaffList":[3,2,1,0,0],)"
                       R"("AdornmentList":[2,1,0,0,0],"ShopList":[5,3,2,0,0],"DishesList":[2,2,1,1,0,0,0,0],)"
                       R"("ShopNowState":{"1":0,"2":1,"3":0,"4":3,"5":3},"WxdrawConfig":{"money_level":[)"
                       R"({"type":0,"money":0.30,"count":0,"shop_level":0,"days":0},)"
                       R"({"type":0,"money":1,"count":1,"shop_level":3,"days":0}],"withdrawDailyMax":3},)"
                       R"("AchievementTaskMinValue":[20,100,5,5,5],"AchievementTaskMaxValue":[60,300,80,50,50],"Pad":")";
  record += std::string(2048 - record.size() - 2, 'p');
  record += "\"}";
  return record;
}

wire::UserDataSaveRequest SaveRequest() {
  wire::UserDataSaveRequest save;
  save.user_id = 1234;
  save.app_id = 10021;
  save.data = {{std::string("user_info"), Record2K()}};
  return save;
}

void BM_EncryptEnvelope2K(benchmark::State& state) {
  const wire::AesCbcUtil cipher(kKey, kIv);
  const wire::UserDataSaveRequest save = SaveRequest();
  for (auto _ : state) {
    std::string body = cipher.Encrypt(wire::ToText(save));
    benchmark::DoNotOptimize(body);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2048);
}
BENCHMARK(BM_EncryptEnvelope2K);

void BM_DecryptParse2K(benchmark::State& state) {
  const wire::AesCbcUtil cipher(kKey, kIv);
  const std::string body = cipher.Encrypt(wire::ToText(SaveRequest()));
  for (auto _ : state) {
    auto plain = cipher.Decipher(body);
    wire::UserDataSaveRequest save;
    bool ok = plain && wire::Utf8::IsValid(*plain) && wire::FromText(*plain, save).empty() &&
              base::JsonIsObject(*save.data.at(0).data_v);  // the server's check of the record
    if (!ok) state.SkipWithError("did not read back");
    benchmark::DoNotOptimize(save);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2048);
}
BENCHMARK(BM_DecryptParse2K);

}  // namespace
