// The start from the entry component to the main panel against the embedded game server:
// the progress bar's pace and caps, the agreement prompt, the second run, a failed login,
// the answer order of the records, the login's user properties, the boost expiry after a
// restart, and the street started over the player's records.

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "StartupFixture.h"
#include "analytics/game/GameAnalyticsContext.h"
#include "base/BuildInfo.h"
#include "data/ProfileManager.h"
#include "data/records/DataManager.h"
#include "engine/Preferences.h"
#include "framework/SoundManager.h"
#include "host/AndroidManager.h"
#include "net/client/EngineHttpTransport.h"
#include "net/clock/TimeUtils.h"
#include "net/wire/ApiPath.h"

namespace startuptest {
namespace {

using LoadingTest = StartupTest;

// Everything after the wait reads the state at the moment the prompt appears: all four stages
// counted, the bar full, and neither the main panel nor its home_show event yet.
TEST_F(LoadingTest, FirstRunShowsThePromptOnlyAfterThreeSecondsOfLoading) {
  StartGame();
  EXPECT_EQ(engine::Preferences::Shared().GetString("version"), base::VersionName());
  EXPECT_TRUE(SoundManager::Instance()->IsMusicPlaying());
  // The predicate ends the wait as soon as the prompt's node is active. A timeout stops the test
  // here, since the checks below describe that moment and would mean nothing without it.
  ASSERT_TRUE(PumpUntil([this] { return PromptShown(); }));

  EXPECT_GE(engine->time(), 3.0);
  PanelLoading* panel = Loading();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->index, 4);
  EXPECT_EQ(panel->progress, 100);
  EXPECT_FLOAT_EQ(panel->LoadSlider->fillAmount, 1.0f);
  EXPECT_EQ(panel->SliderExplain->text, "100%");
  EXPECT_FALSE(MainPanelShown());
  EXPECT_FALSE(Sent("home_show"));
  // Comparing the whole list also rejects a second First_Reg, which a plain Sent check would let
  // through.
  EXPECT_EQ(Tracked("track_first"), std::vector<std::string>{"First_Reg"});
  EXPECT_TRUE(Sent("Reg") && Sent("Start"));
  // The street starts once, in its order, between the advert manager and the sign-in.
  std::vector<std::string> mainRecordSteps;
  // InitTimeSign is taken out of the ordered list, so its place among the other steps is left
  // open. The count below still requires it to run exactly once.
  for (const auto& call : hooks->calls)
    if (call != "InitTimeSign") mainRecordSteps.push_back(call);
  EXPECT_EQ(mainRecordSteps, (std::vector<std::string>{"AdManager.Init", "GamesInit", "AIMgr.Init", "InitShopControl",
                                                       "ReceptionControl.Init", "InitSign"}));
  EXPECT_EQ(std::count(hooks->calls.begin(), hooks->calls.end(), "InitTimeSign"), 1);

  // Click does its own asserts, and a fatal failure inside a helper returns from the helper alone.
  // The test goes on, so a missing button also shows up in the checks that follow.
  Click("Btn_Go");
  EXPECT_TRUE(ProfileManager::Instance()->IsPrivateGuide());
  EXPECT_FALSE(PromptShown());
  EXPECT_TRUE(Sent("ysxy_agree") && Sent("first_home_show"));
  // The desktop host finishes its permission request at once and comes back through Main.
  engine->Step();
  EXPECT_TRUE(MainPanelShown());
}

TEST_F(LoadingTest, SecondRunGoesStraightToTheMainPanel) {
  StartGame();
  ASSERT_TRUE(PumpUntil([this] { return PromptShown(); }));
  // No frame runs between this click and the restart, so the acceptance has to outlast the world
  // that took it without the main panel ever having opened.
  Click("Btn_Go");

  RestartGame();
  // Taken after the restart, which has already run the first frame. The three seconds are
  // therefore a difference, whatever the engine's clock read when the second run began.
  const double start = engine->time();
  ASSERT_TRUE(PumpUntil([this] { return MainPanelShown(); }));
  EXPECT_GE(engine->time() - start, 3.0);
  // The first run sends Reg and first_home_show, so the two negative checks rely on the recorder
  // holding the second run's events alone.
  EXPECT_TRUE(Sent("home_show"));
  EXPECT_FALSE(Sent("Reg"));  // the same account: no registration this time
  EXPECT_FALSE(Sent("first_home_show"));
}

TEST_F(LoadingTest, FailedLoginKeepsTheBarAtZero) {
  // A client whose key the server does not know: every answer is an error.
  UseSettings([](nlohmann::json& json) { json["release_key"] = "WrongKey16Chars!"; });
  // The settings have to change before this call, because the entry component begins loading with
  // them. SetUp has already started the server by then, so the two sides disagree on the key.
  StartGame();
  ASSERT_TRUE(PumpUntil([this] { return Sent("load_server_fail"); }));
  // Five seconds is longer than the three a good start needs, so a bar still at 0 is held back by
  // its cap and is not merely slow.
  engine->RunFor(5);

  PanelLoading* panel = Loading();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->index, 0);
  EXPECT_EQ(panel->progress, 0);
  EXPECT_EQ(panel->SliderExplain->text, "0%");
  EXPECT_FLOAT_EQ(panel->LoadSlider->fillAmount, 0.0f);
  EXPECT_EQ(Tracked("track_first"), std::vector<std::string>{"First_Reg"});
  EXPECT_FALSE(PromptShown());
  EXPECT_FALSE(MainPanelShown());
  // Without the player's record none of the street's start steps may be asked for, not even the
  // advert manager that comes first in a good start.
  EXPECT_TRUE(hooks->calls.empty());
}

// The engine's transport, except that record answers wait until the test releases them.
class HeldRecordsTransport final : public IHttpTransport {
 public:
  // The parameter and the member share a name: in the initializer the outer plain is the member
  // and the inner one the parameter. The function turns a request body into readable text for
  // RecordOf.
  HeldRecordsTransport(engine::MainThreadQueue& queue, std::function<std::string(const std::string&)> plain)
      : inner(queue), plain(std::move(plain)) {}

  // A request goes to the server at once whether or not its answer will be held. Holding changes
  // just the order in which the client hears back, not what the server sees.
  void Send(engine::HttpRequest request, engine::HttpClient::Callback callback) override {
    // Worked out first, because both branches below move the request away and RecordOf reads its
    // url and body.
    const std::string record = RecordOf(request);
    if (record.empty()) return inner.Send(std::move(request), std::move(callback));
    // The response is copied into the stored closure, since the reference ends with this call. The
    // lambda keeps a raw this, so the transport must outlive the requests under way. A second
    // answer for the same record replaces the one already held.
    inner.Send(std::move(request), [this, record, callback](const engine::HttpResponse& response) {
      held[record] = [callback, response] { callback(response); };
    });
  }
  bool Holds(const std::string& record) const { return held.count(record) > 0; }
  // Runs the client's callback inside this call, so a test can check its effect without stepping a
  // frame. The record must be held: at() throws for an unknown name, which is why the test waits
  // on Holds first.
  void Release(const std::string& record) {
    auto deliver = std::move(held.at(record));
    // Erased before delivery, so that an answer held under the same name while the callback runs
    // is not thrown away afterwards.
    held.erase(record);
    deliver();
  }

 private:
  // Gives the name under which an answer is held, or an empty string for a request that passes
  // straight through, such as the login.
  std::string RecordOf(const engine::HttpRequest& request) const {
    auto endsWith = [&](std::string_view path) {
      // The size check has to come first: for a url shorter than the path the subtraction would
      // wrap around and compare would throw.
      return request.url.size() >= path.size() && request.url.compare(request.url.size() - path.size(), path.size(), path) == 0;
    };
    if (endsWith(wire::ApiPath::kGetUserData)) return "user_info";
    if (!endsWith(wire::ApiPath::kGetCache)) return {};
    const std::string body = plain(request.body);
    // Both tables are fetched through the same path, so the body decides. The quotes are part of
    // the search, so "table90" would not match. A cache request that does not name table9 counts
    // as table0.
    return body.find("\"table9\"") != std::string::npos ? "table9" : "table0";
  }

  EngineHttpTransport inner;
  std::function<std::string(const std::string&)> plain;
  std::map<std::string, std::function<void()>> held;
};

TEST_F(LoadingTest, RecordsCountInTheOrderTheyArriveAndOnlyUserInfoStartsTheStreet) {
  auto transport = std::make_shared<HeldRecordsTransport>(engine->mainThread(),
                                                          [this](const std::string& body) { return Plain(body); });
  CommHttpClient::SetTransportOverride(transport);
  StartGame();
  // All three answers are in hand before the first release, so from here on the test alone sets
  // their order.
  ASSERT_TRUE(PumpUntil([&] { return transport->Holds("user_info") && transport->Holds("table0") && transport->Holds("table9"); }));
  // Gives the bar time to climb past 30 if its cap allowed it.
  engine->RunFor(2);
  PanelLoading* panel = Loading();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->progress, 30);  // only the login has reported

  // The caps follow the number of answers and not their kind: the login gives 30, and table9 as
  // the second answer gives 60 although the player's record is still held.
  transport->Release("table9");
  engine->RunFor(2);
  EXPECT_EQ(panel->index, 2);
  EXPECT_EQ(panel->progress, 60);
  EXPECT_TRUE(hooks->calls.empty());

  // The stage and GamesInit are checked with no frame in between. GamesInit appears while table0
  // is still held, so the street waits for the player's record and not for all of them.
  transport->Release("user_info");
  EXPECT_EQ(panel->index, 3);
  EXPECT_EQ(std::count(hooks->calls.begin(), hooks->calls.end(), "GamesInit"), 1);

  // The last answer completes the four stages. GamesInit is counted again after the prompt to show
  // that reaching the end does not start the street a second time.
  transport->Release("table0");
  EXPECT_EQ(panel->index, 4);
  ASSERT_TRUE(PumpUntil([this] { return PromptShown(); }));
  EXPECT_EQ(std::count(hooks->calls.begin(), hooks->calls.end(), "GamesInit"), 1);
}

TEST_F(LoadingTest, BoostsWhoseWholeRemainderPassedWhileClosedAreReset) {
  // Each row gives the state left by the former run and what the first frame of the next start
  // should make of it.
  struct Case {
    std::optional<int> closedSeconds;  // none: no quit time stored
    int64_t revenueDouble, automaticService;
    int64_t expectedRevenueDouble, expectedAutomaticService;
  };
  // 601 and 599 lie one second to either side of the 600-second remainder; exactly 600 is not
  // covered. In the third row 650 is past 600, so the first boost drops to 0, but short of 700, so
  // the second stays at 700.
  const Case cases[] = {
      {601, 600, 600, 0, 0},
      {599, 600, 600, 600, 600},  // kept whole: time closed is not taken off
      {650, 600, 700, 0, 700},    // the two boosts are judged on their own
      {std::nullopt, 600, 600, 600, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closedSeconds ? std::to_string(*c.closedSeconds) : "no quit time");
    auto* profile = ProfileManager::Instance();
    profile->SetRevenueDoubleTime(c.revenueDouble);
    profile->SetAutomaticServiceTime(c.automaticService);
    // Counted back from the engine's own clock, so the time closed does not depend on the
    // machine's date.
    if (c.closedSeconds) profile->SetQuitTime(engine->clock().LocalNow().AddSeconds(-*c.closedSeconds).ToString());
    else profile->DeleteKey("QuitTime");

    // The boosts are checked right after the first frame, with no wait for the login: the reset
    // rests on stored values alone.
    StartGame();
    EXPECT_EQ(profile->RevenueDoubleTime(), c.expectedRevenueDouble);
    EXPECT_EQ(profile->AutomaticServiceTime(), c.expectedAutomaticService);
    // Leaves a fresh world whose start scene has not run, so the next row can write its values
    // before the start reads them.
    RestartGameWithoutStart();
  }
}

TEST_F(LoadingTest, RevenueDoubleThatRanOutWhileClosedNoLongerDoublesPayments) {
  auto* profile = ProfileManager::Instance();
  profile->SetRevenueDoubleTime(120);
  // The doubling flag is stored apart from the remaining time. With 600 seconds closed against 120
  // left, the start has to clear both, or payments would go on doubling with no time left.
  profile->SetIsRewardDouble(true);
  profile->SetQuitTime(engine->clock().LocalNow().AddSeconds(-600).ToString());
  StartGame();
  EXPECT_EQ(profile->RevenueDoubleTime(), 0);
  EXPECT_FALSE(profile->IsRewardDouble());
}

TEST_F(LoadingTest, AnEmptyOrUnreadableQuitTimeLeavesTheBoosts) {
  // A text that gives no date is treated like a missing quit time: 600 stays 600, as in the row
  // without one above.
  for (const char* quitTime : {"", "not a date"}) {
    SCOPED_TRACE(quitTime);
    ProfileManager::Instance()->SetRevenueDoubleTime(600);
    ProfileManager::Instance()->SetQuitTime(quitTime);
    StartGame();
    EXPECT_EQ(ProfileManager::Instance()->RevenueDoubleTime(), 600);
    RestartGameWithoutStart();
  }
}

// Reads in binary so the comparison is byte for byte. A file that cannot be opened gives an empty
// text.
std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(LoadingTest, QuitOnThePromptEndsTheGameWithoutStoringAnything) {
  StartGame();
  ASSERT_TRUE(PumpUntil([this] { return PromptShown(); }));
  const auto store = engine::Preferences::Shared().File();
  // Taken while the prompt is up, so whatever loading itself stored is already in the text and a
  // difference can come only from the quit.
  const std::string before = FileText(store);

  Click("Btn_quit");
  EXPECT_TRUE(engine->quitRequested());
  EXPECT_TRUE(Sent("ysxy_disagree"));
  EXPECT_FALSE(ProfileManager::Instance()->IsPrivateGuide());
  EXPECT_EQ(FileText(store), before);
  // One more frame, the same step that brings up the main panel after an acceptance, must not do
  // so after a refusal.
  engine->Step();
  EXPECT_FALSE(MainPanelShown());
}

TEST_F(LoadingTest, AgreementLinksOpenTheConfiguredPages) {
  StartGame();
  ASSERT_TRUE(PumpUntil([this] { return PromptShown(); }));
  Click("Btn_yhxy");
  Click("Btn_ysxy");
  EXPECT_EQ(opened, (std::vector<std::string>{Config::Instance()->USER_AGREEMENT, Config::Instance()->USER_PRIVACY_POLICY}));
  EXPECT_TRUE(PromptShown());  // the links leave the prompt up
}

TEST_F(LoadingTest, TheLoginSetsTheRedEnvelopeTotalsThenTheSetOnceProperties) {
  StartGame();
  // The panel may not exist yet on early frames, so the pointer is tested before its index. Index
  // 1 is the stage the login completes.
  ASSERT_TRUE(PumpUntil([this] { return Loading() && Loading()->index >= 1; }));
  const auto& account = DataManager::Instance()->UserInfo();
  // Other user properties may be set around the same time; the filter keeps them out of the order
  // check. The price is that a login property missing from this set goes unnoticed.
  const std::set<std::string> loginKeys = {"user_red_envelope_total", "user_red_envelope_profit", "user_channel",
                                           "account_id", "create_time", "distinct_id"};
  std::vector<std::string> order;
  std::map<std::string, nlohmann::ordered_json> values;
  for (const auto& line : analytics->lines) {
    const std::string call = line.value("call", "");
    const std::string key = line.value("key", "");
    // The values map keeps the last value of a repeated key, but the repeat itself would still
    // fail the order comparison.
    if ((call != "user_set" && call != "user_set_once") || !loginKeys.count(key)) continue;
    order.push_back(call + " " + key);
    values[key] = line["value"];
  }
  EXPECT_EQ(order, (std::vector<std::string>{"user_set user_red_envelope_total", "user_set user_red_envelope_profit",
                                             "user_set_once user_channel", "user_set_once account_id",
                                             "user_set_once create_time", "user_set_once distinct_id"}));
  EXPECT_EQ(values["account_id"], account.ID);
  EXPECT_EQ(values["user_channel"], AndroidManager::Instance()->getChannel());
  EXPECT_EQ(values["user_red_envelope_profit"], PanelLoading::GetRedPackByMoney(account.money));
  EXPECT_EQ(values["create_time"], GameAnalyticsContext::FromUnixSeconds(account.created_at).ToString());
  // The product analytics' own id of the install, not the device id the login carries.
  EXPECT_EQ(values["distinct_id"], analytics->distinctId);
  EXPECT_NE(values["distinct_id"], AndroidManager::Instance()->DeviceUniqueIdentifier());
}

TEST(RedPackTest, YuanBecomeTenThousandthUnits) {
  // One yuan is 10000 units, so 12.3456 gives 123456 and 0.0001 gives 1. The last row is half a
  // unit, and it is not rounded up.
  const std::pair<const char*, int64_t> cases[] = {{"0.25", 2500}, {"0.0001", 1}, {"0", 0}, {"12.3456", 123456},
                                                    {"0.00005", 0}};
  for (const auto& [yuan, units] : cases) EXPECT_EQ(PanelLoading::GetRedPackByMoney(base::Decimal::Parse(yuan)), units) << yuan;
  // Beyond 64-bit units the value cannot be reported, and the game goes on.
  EXPECT_EQ(PanelLoading::GetRedPackByMoney(base::Decimal::Parse("9999999999999999999999")), 0);
}

TEST_F(LoadingTest, TheBuildsOwnStartBuildsTheStreetOverThePlayersRecords) {
  // SetUp installed the recorder, so it has to be removed before the start for loading to fall
  // back on the build's own steps, which create the "Games" node.
  PanelLoading::SetHooks(nullptr);
  StartGame();
  ASSERT_TRUE(PumpUntil([this] { return PromptShown(); }));
  EXPECT_NE(engine->scene().FindNode("Games"), nullptr);
  // The street keeps its quit time in the preferences, where the next start finds it.
  ProfileManager::Instance()->DeleteKey("QuitTime");
  // With the key deleted just before, a quit time found afterwards must have been written by this
  // pause.
  engine->SetPaused(true);
  EXPECT_TRUE(ProfileManager::Instance()->QuitTime().has_value());
}

}  // namespace
}  // namespace startuptest
