// The records' wire form, set-field-by-name and the write-through saves.

#include "RecordsFixture.h"
#include "data/records/RecordJson.h"
#include "framework/MsgNameDefine.h"
#include "net/client/NetWorkeTemp.h"

namespace clienttest {
namespace {

using UserRecordsTest = RecordsFixture;

// Parses the text back to JSON, so key order and spacing don't matter here, only the values. Unset
// optional members such as ShopList are written as null rather than left out, and the size check
// pins that: a member added to the record or dropped from it changes the 36 and has to be
// reflected here.
TEST(UserRecordWire, FreshMainRecordCarriesItsDefaults) {
  const auto json = nlohmann::json::parse(records::ToText(UserNetInfo{}));
  EXPECT_EQ(json["isWait"], true);
  EXPECT_EQ(json["AchievementTaskMaxValue"], nlohmann::json::parse("[60,300,80,50,50]"));
  EXPECT_EQ(json["LastTime"], "01/01/0001 00:00:00");
  EXPECT_TRUE(json["ShopList"].is_null());
  EXPECT_TRUE(json["WxdrawConfig"].is_null());
  EXPECT_EQ(json.size(), 36u);
}

// Searches the raw text as well as comparing the records, because a parsed nlohmann::json object
// sorts its keys and would hide the order. ShopNowState must keep "2" before "1" as inserted, and
// its states go out as numbers, Dirty as 1 and Full as 2.
TEST(UserRecordWire, FieldsSurviveTheRoundTripInOrder) {
  UserNetInfo record;
  record.LastTime = base::DateTime(2021, 3, 5, 14, 7, 9);
  // This is 2^53 + 1. Passed through a double it would come back as 9007199254740992, and the
  // record comparison below would fail.
  record.Gold = 9007199254740993;  // past a double's exact range
  record.ShopNowState = ShopStateMap{{"2", ShopState::Dirty}, {"1", ShopState::Full}};
  wire::WdConfig tiers;
  // The trailing zero of 0.30 matters: the decimal has to reach the text with both digits, not as
  // 0.3.
  tiers.money_level.push_back({0, base::Decimal::Parse("0.30"), 1, 0, 0});
  tiers.withdrawDailyMax = 3;
  record.WxdrawConfig = tiers;
  const std::string text = records::ToText(record);
  EXPECT_NE(text.find(R"("LastTime":"03/05/2021 14:07:09")"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("ShopNowState":{"2":1,"1":2})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("money":0.30)"), std::string::npos) << text;

  // Reads into a fresh record, so each value that matches must have come from the text or be a
  // default on both sides.
  UserNetInfo back;
  ASSERT_TRUE(records::FromText(text, back));
  EXPECT_EQ(back, record);
  EXPECT_EQ(back.WxdrawConfig->money_level[0].money.ToString(), "0.30");
}

// One bad member must not cost the player the rest of the record. A wrong type, a date in another
// format and an enum number out of range each add one error and leave that member at its default.
// An unknown key adds none, and neither does a null, which leaves Gold at 0.
TEST(UserRecordWire, DamagedFieldsKeepTheirDefaultsAndCostNothingElse) {
  struct Case {
    const char* text;
    int64_t gold;
    int32_t streetLevel;
    size_t errors;
  };
  const std::vector<Case> cases = {
      {R"({"Gold":77,"StreetLevel":"high"})", 77, 1, 1},
      {R"({"Gold":77,"LastTime":"2021-03-05"})", 77, 1, 1},
      {R"({"Gold":77,"ShopNowState":{"1":9}})", 77, 1, 1},
      {R"({"Gold":77,"StreetLevel":4,"Unknown":[1,2]})", 77, 4, 0},
      {R"({"Gold":null,"StreetLevel":4})", 0, 4, 0},
  };
  for (const auto& c : cases) {
    // A new record for each case; a reused one would carry StreetLevel 4 into later cases and hide
    // a default that was not kept.
    UserNetInfo record;
    std::vector<std::string> errors;
    ASSERT_TRUE(records::FromText(c.text, record, &errors)) << c.text;
    EXPECT_EQ(record.Gold, c.gold) << c.text;
    EXPECT_EQ(record.StreetLevel, c.streetLevel) << c.text;
    EXPECT_EQ(errors.size(), c.errors) << c.text;
  }
  // FromText returns false only when there is no object to read from: the array is valid JSON but
  // has no members, and the second text does not parse at all.
  UserNetInfo record;
  EXPECT_FALSE(records::FromText("[1,2]", record));
  EXPECT_FALSE(records::FromText("not json", record));
}

// SaveUserInfo sets the named field and then sends the full record, not just that field.
// StreetLevel, changed through the reference without a save of its own, travels along, and so does
// TaskStep at its default of 1.
TEST_F(UserRecordsTest, SaveByNameSendsTheWholeRecord) {
  UserNetData::Instance()->userNetInfo().StreetLevel = 6;
  UserNetData::Instance()->SaveUserInfo("Gold", 500);
  ASSERT_EQ(transport->sent.size(), 1u);
  EXPECT_EQ(PathOf(0), "en/user/data");
  EXPECT_EQ(Body(0)["data"][0]["data_k"], "user_info");
  const auto saved = SavedRecord(0);
  EXPECT_EQ(saved["Gold"], 500);
  EXPECT_EQ(saved["StreetLevel"], 6);
  EXPECT_EQ(saved["TaskStep"], 1);
}

// Names are matched with their case, so "gold" does not find Gold. IsGuide is found but does not
// take an integer, which logs a different message. In each case the value 5 is dropped, and the
// text sent equals that of a default record.
TEST_F(UserRecordsTest, UnknownOrMistypedNameLogsAndStillSendsTheUnchangedRecord) {
  struct Case {
    const char* name;
    const char* logged;
  };
  const std::vector<Case> cases = {{"Money", "SavUserNetInfo Money 没有找到！"},
                                   {"gold", "SavUserNetInfo gold 没有找到！"},
                                   {"IsGuide", "SavUserNetInfo IsGuide 类型不符！"}};
  for (size_t i = 0; i < cases.size(); ++i) {
    UserNetData::Instance()->SaveUserInfo(cases[i].name, 5);
    EXPECT_EQ(CountLog(cases[i].logged), 1) << cases[i].name;
    ASSERT_EQ(transport->sent.size(), i + 1);
    EXPECT_EQ(SavedRecord(i), nlohmann::json::parse(records::ToText(UserNetInfo{})));
    // Frees the queue for the next case. With this save still unanswered, the next one would be
    // held back and the request count would not reach i + 1.
    transport->Answer(i, Ok());
  }
}

// SetGold(1) is sent at once, while 2 and 3 only change the record behind it. The answer releases
// one save holding the text as it is by then, so Gold 2 never reaches the server.
TEST_F(UserRecordsTest, ChangesDuringASaveGoAsOneNewestTextAfterTheAnswer) {
  auto* data = DataManager::Instance();
  data->SetGold(1);
  data->SetGold(2);
  data->SetGold(3);
  ASSERT_EQ(transport->sent.size(), 1u);  // one save of the record in flight at a time
  int guideRefreshes = 0;
  struct Receiver : IMsgReceiver {} receiver;
  // Registered before any answer arrives, so the count covers the outcome of both request 0 and
  // request 1.
  receiver.RegisterMsg(MsgNameDefine::REFRESH_GUIDE_TASK, [&](const MsgArgs&) { ++guideRefreshes; });

  transport->Answer(0, Ok());
  ASSERT_EQ(transport->sent.size(), 2u);
  EXPECT_EQ(SavedRecord(0)["Gold"], 1);
  EXPECT_EQ(SavedRecord(1)["Gold"], 3);
  transport->Fail(1);  // a failed save still refreshes the tasks, and is sent again later
  data->SetGold(4);
  EXPECT_EQ(transport->sent.size(), 2u);  // the retry waits for its pause, then takes the newest text
  // The extra 0.1 s carries the engine past the pause, so the check does not hang on the exact
  // step at which it ends.
  engine->RunFor(RecordSaveQueue::kFirstPauseSeconds + 0.1);
  ASSERT_EQ(transport->sent.size(), 3u);
  EXPECT_EQ(SavedRecord(2)["Gold"], 4);
  // One refresh for the answered save and one for the failed save; the third save is still open
  // and has added none.
  EXPECT_EQ(guideRefreshes, 2);
}

namespace {
struct CountingDialog : INoNetworkDialog {
  int opened = 0;
  int closed = 0;
  void Open() override { ++opened; }
  void Close() override { ++closed; }
};
}  // namespace

// The pauses double with each failure in a row: 1 s, 2 s, then 4 s. The dialog stays shut for the
// first two failures, opens on the third and closes when a save lands, and the caller's callback
// waits through all of it.
TEST_F(UserRecordsTest, ARefusedSaveIsRetriedWithGrowingPausesUntilItLands) {
  auto dialog = std::make_shared<CountingDialog>();
  NetWorkeTemp::SetDialog(dialog);
  bool stored = false;
  DataManager::Instance()->SetGold(7);
  // The record has not changed since the save in flight, so this asks for no extra request: its
  // callback runs when that same text lands, and the test ends with four requests in all.
  UserNetData::Instance()->SaveUserInfoAll([&] { stored = true; });
  const std::string refusal = Envelope(R"({"code":9001,"message":"internal_error","data":null})");
  transport->Fail(0);
  engine->RunFor(1.1);
  ASSERT_EQ(transport->sent.size(), 2u);
  transport->Answer(1, refusal);  // a refusal is no success either
  engine->RunFor(1.5);
  EXPECT_EQ(transport->sent.size(), 2u);  // the second pause is 2 s
  engine->RunFor(0.6);
  ASSERT_EQ(transport->sent.size(), 3u);
  EXPECT_EQ(dialog->opened, 0);
  transport->Answer(2, refusal);  // the third failure in a row is shown to the player
  EXPECT_EQ(dialog->opened, 1);
  EXPECT_FALSE(stored);
  engine->RunFor(4.1);
  ASSERT_EQ(transport->sent.size(), 4u);
  EXPECT_EQ(SavedRecord(3)["Gold"], 7);
  transport->Answer(3, Ok());
  EXPECT_TRUE(stored);
  EXPECT_EQ(dialog->closed, 1);
  EXPECT_FALSE(UserNetData::Instance()->Unsaved());
  // A retry left running would show up as a fifth request within this minute.
  engine->RunFor(60);
  EXPECT_EQ(transport->sent.size(), 4u);
  // The dialog was set through a static call, so it is taken out again before this test's objects
  // go.
  NetWorkeTemp::SetDialog(nullptr);
}

// FlushSaves steps the engine itself and calls the given function once per frame, which is how the
// answer can arrive while it blocks. It returns as soon as the save lands, so the frame count
// stops at 30.
TEST_F(UserRecordsTest, QuitWaitsAFewSecondsForTheLastSave) {
  DataManager::Instance()->SetGold(8);
  int frames = 0;
  EXPECT_TRUE(UserNetData::Instance()->FlushSaves(*engine, 3.0, [&] {
    if (++frames == 30) transport->Answer(0, Ok());
  }));
  EXPECT_EQ(frames, 30);
  // A save that never lands gives up after the time allowed, without losing the text.
  DataManager::Instance()->SetGold(9);
  // Waiting is measured in engine steps times the fixed step, not in wall-clock time, so the
  // result does not depend on the machine's speed.
  const auto before = engine->stepCount();
  EXPECT_FALSE(UserNetData::Instance()->FlushSaves(*engine, 3.0));
  EXPECT_NEAR(static_cast<double>(engine->stepCount() - before) * engine::Engine::kFixedStep, 3.0, 0.05);
  EXPECT_TRUE(UserNetData::Instance()->Unsaved());
}

// Stricter than FromText, which accepts an object with a damaged member: here the mistyped Gold
// alone makes the stored record unreadable. From then on saves are held back, so that defaults
// cannot replace what the server still has.
TEST_F(UserRecordsTest, AStoredRecordThatCannotBeReadIsNeverSavedOver) {
  for (const char* stored : {"not json at all", R"({\"Gold\":\"lots\"})"}) {
    UserNetData::Instance()->FetchUserInfo();
    const size_t fetch = transport->sent.size() - 1;
    // The stored text is placed inside a JSON string, which is why the inner quotes of the second
    // sample keep their backslashes.
    transport->Answer(fetch, Ok(std::string(R"({"data":[{"data_k":"user_info","data_v":")") + stored + R"("}]})"));
    EXPECT_TRUE(UserNetData::Instance()->UserInfoUnreadable()) << stored;
    DataManager::Instance()->SetGold(55);
    EXPECT_EQ(transport->sent.size(), fetch + 1) << stored;  // nothing saved over the stored text
    EXPECT_GE(CountLog("cannot be read"), 1);
  }
}

// The first save goes out with the old text, and SetGold(10) makes the second call's text differ
// from it. Answer 0 may therefore release only "first"; the newer text leaves as request 1, and
// its answer releases "second".
TEST_F(UserRecordsTest, SaveAllCallbackWaitsForItsOwnText) {
  std::vector<std::string> order;
  UserNetData::Instance()->SaveUserInfoAll([&] { order.push_back("first"); });
  DataManager::Instance()->SetGold(10);
  UserNetData::Instance()->SaveUserInfoAll([&] { order.push_back("second"); });
  transport->Answer(0, Ok());
  EXPECT_EQ(order, std::vector<std::string>{"first"});
  transport->Answer(1, Ok());
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(UserRecordsTest, DayCacheSavesToItsTableAndResetsToDefaults) {
  DataManager::Instance()->SetTodayCollectCount(3);
  ASSERT_EQ(transport->sent.size(), 1u);
  EXPECT_EQ(PathOf(0), "en/user/cache");
  EXPECT_EQ(Body(0)["table_name"], "table0");
  EXPECT_EQ(Body(0)["hour"], 0);
  EXPECT_EQ(SavedRecord(0)["TodayCollectCount"], 3);

  // An empty optional stands for "no stored record" and puts the defaults back, which replaces the
  // 3 set above by 20.
  UserNetData::Instance()->SetUserCache0(std::nullopt);
  const UserCache0& fresh = UserNetData::Instance()->userCache0();
  EXPECT_EQ(fresh.TodayCollectCount, 20);
  EXPECT_EQ(fresh.TodayAutomaticServiceCount, 10);
  EXPECT_EQ(fresh.TodayRevenueDoubleCount, 10);
  EXPECT_EQ(transport->sent.size(), 1u);  // a replacement is not sent by itself
}

TEST_F(UserRecordsTest, FetchInstallsTheStoredRecordOrDefaults) {
  bool found = true;
  // Changed through the reference, which sends nothing, so the fetch below is request 0. The 2
  // also shows afterwards that the defaults really replaced what was there.
  UserNetData::Instance()->userCache0().TodayCollectCount = 2;
  UserNetData::Instance()->FetchUserCache0([&](bool f) { found = f; });
  transport->Answer(0, Ok(R"({"user_id":1,"app_id":10021,"data":[]})"));
  EXPECT_FALSE(found);
  EXPECT_EQ(UserNetData::Instance()->userCache0().TodayCollectCount, 20);

  // data_v holds the record as text inside the JSON, hence the escaped quotes. A record naming
  // only Gold is enough to count as found.
  UserNetData::Instance()->FetchUserInfo([&](bool f) { found = f; });
  transport->Answer(1, Ok(R"({"data":[{"data_k":"user_info","data_v":"{\"Gold\":321}"}]})"));
  EXPECT_TRUE(found);
  EXPECT_EQ(DataManager::Instance()->Gold(), 321);

  int calls = 0;
  UserNetData::Instance()->FetchUserInfo([&](bool) { ++calls; });
  transport->Fail(2);
  EXPECT_EQ(calls, 0);  // a failed fetch installs nothing and does not call back
  EXPECT_EQ(DataManager::Instance()->Gold(), 321);
}

}  // namespace
}  // namespace clienttest
