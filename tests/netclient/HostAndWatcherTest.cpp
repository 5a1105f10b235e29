// The desktop host's device ids, the analytics sink, the network watcher and the device
// check at start-up.

#include <fstream>

#include "ClientFixture.h"
#include "RecordingTransport.h"
#include "analytics/DesktopProductAnalytics.h"
#include "host/AndroidManager.h"
#include "net/client/MemoryPlayerSession.h"
#include "net/client/NetWorkeTemp.h"

namespace clienttest {
namespace {

using HostAndWatcherTest = ClientFixture;

TEST_F(HostAndWatcherTest, DeviceIdsAreDrawnOnceAndKept) {
  const std::string id = AndroidManager::Instance()->DeviceUniqueIdentifier();
  const std::string android = AndroidManager::Instance()->GetAndroidId();
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(android.size(), 16u);
  // Stopping and starting the world stands for a restart with the same user data folder, so ids
  // that match afterwards were read back from disk.
  StopWorld();
  StartWorld();
  EXPECT_EQ(AndroidManager::Instance()->DeviceUniqueIdentifier(), id);
  EXPECT_EQ(AndroidManager::Instance()->GetAndroidId(), android);

  // A damaged file gives new ids instead of an empty one.
  StopWorld();
  // Written while the world is stopped, so the next start meets it. The closing brace is missing,
  // so the text does not parse as JSON.
  std::ofstream(folder / DesktopDeviceIds::kFileName) << "{\"device_id\": 5";
  StartWorld();
  const std::string fresh = AndroidManager::Instance()->DeviceUniqueIdentifier();
  EXPECT_FALSE(fresh.empty());
  // A new id that differs from the old one shows that it was drawn again and not kept in memory
  // across the restart.
  EXPECT_NE(fresh, id);
  EXPECT_EQ(AndroidManager::Instance()->getChannel(), "desktop");
}

TEST_F(HostAndWatcherTest, AnalyticsCallsBecomeJsonLines) {
  // The desktop services in the user data folder, as the game runs without a test sink.
  DotManager::Instance()->SetServices(nullptr, nullptr);
  DotManager::Instance()->sendEvent("Reg", DottingType::None, {{"n", 1}});
  DotManager::Instance()->sendEvent("home_show");
  DotManager::Instance()->sendFirstEvent("First_Reg", DottingType::Af);  // attribution keeps no first events
  DotManager::Instance()->UserSetOnce("Shumeng_DID", "abc");
  // The value 7 stands for a kind the code does not handle; the call must leave no line and do no
  // harm.
  DotManager::Instance()->sendEvent("bad kind", static_cast<DottingType>(7));
  ASSERT_EQ(DotManager::Instance()->ProductFile(), folder / DesktopProductAnalytics::kEventsFile);
  std::ifstream in(DotManager::Instance()->ProductFile());
  std::vector<nlohmann::json> lines;
  // Each line is parsed by itself, so an event broken over two lines would make the parse throw
  // and fail the test.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // Five calls leave three lines: "Reg", "home_show" and the user property. The first event sent
  // to Af and the one with kind 7 leave none.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["type"], "track");
  EXPECT_EQ(lines[0]["event"], "Reg");
  EXPECT_EQ(lines[0]["properties"]["n"], 1);
  EXPECT_EQ(lines[0]["distinct_id"], DotManager::Instance()->Product().DistinctId());
  EXPECT_EQ(lines[0]["time"], "2026-12-23 09:00:00.000");
  EXPECT_EQ(lines[1]["event"], "home_show");
  EXPECT_EQ(lines[2]["type"], "user_setOnce");
  EXPECT_EQ(lines[2]["properties"], nlohmann::json::parse(R"({"Shumeng_DID":"abc"})"));
  // The attribution side is not started: "Reg" waits in the stored list.
  EXPECT_EQ(DotManager::Instance()->GETModels().size(), 1u);
}

class ScriptedReachability final : public INetworkReachability {
 public:
  NetworkReachability Probe() override { return state; }
  // The test keeps a share of this object and changes the state between runs; the watcher sees the
  // change at its next probe.
  NetworkReachability state = NetworkReachability::ReachableViaLocalAreaNetwork;
};

// Opens and closes are counted apart, so a repeated call shows up even if the dialog would look
// the same.
class CountingDialog final : public INoNetworkDialog {
 public:
  void Open() override { ++opened; }
  void Close() override { ++closed; }
  int opened = 0, closed = 0;
};

TEST_F(HostAndWatcherTest, WatcherOpensTheDialogOnceAndClosesItsOwn) {
  auto probe = std::make_shared<ScriptedReachability>();
  auto dialog = std::make_shared<CountingDialog>();
  NetWorkeTemp::SetReachability(probe);
  NetWorkeTemp::SetDialog(dialog);
  probe->state = NetworkReachability::NotReachable;
  NetWorkeTemp::Instance()->Init();
  EXPECT_EQ(dialog->opened, 1);  // checked at once
  // Several checks fall into these three seconds while the network stays away, and the dialog must
  // not be opened again.
  engine->RunFor(3);
  EXPECT_EQ(dialog->opened, 1);
  probe->state = NetworkReachability::ReachableViaCarrierDataNetwork;
  // Half a second of game time is enough for the watcher to notice a change; the steps below rely
  // on this too.
  engine->RunFor(0.5);
  EXPECT_EQ(dialog->closed, 1);
  engine->RunFor(2);
  EXPECT_EQ(dialog->closed, 1);
  probe->state = NetworkReachability::NotReachable;
  engine->RunFor(0.5);
  EXPECT_EQ(dialog->opened, 2);

  NetWorkeTemp::SetDialog(nullptr);  // without a dialog the watcher writes to the log
  // The network has to come back first, because only a new loss is reported; that gives the single
  // log line counted below.
  probe->state = NetworkReachability::ReachableViaLocalAreaNetwork;
  engine->RunFor(0.5);
  probe->state = NetworkReachability::NotReachable;
  engine->RunFor(0.5);
  EXPECT_EQ(CountLog("network not reachable"), 1);
  // The probe is static like the dialog, so it is taken out again before the next test.
  NetWorkeTemp::SetReachability(nullptr);
}

// The fingerprint goes to the server as did, together with the Android id and the user id. The
// verdict in the answer then becomes user properties and one event.
TEST_F(HostAndWatcherTest, DeviceCheckReportsTheFingerprintAndTheVerdict) {
  auto transport = std::make_shared<RecordingTransport>();
  CommHttpClient::SetTransportOverride(transport);
  Config::SetEmbeddedBaseUrl("http://127.0.0.1:1/api/");
  MemoryPlayerSession session;
  session.userInfo.ID = 3;
  CommHttpManager::SetPlayerSession(&session);

  CommHttpClient::Instance()->getDeviceInfo("init");
  const std::string udd = AndroidManager::Instance()->getUdd();
  ASSERT_EQ(transport->sent.size(), 1u);
  const auto body = nlohmann::json::parse(Plain(transport->sent[0].request.body));
  EXPECT_EQ(body["did"], udd);
  EXPECT_EQ(body["android_id"], AndroidManager::Instance()->GetAndroidId());
  EXPECT_EQ(body["user_id"], 3);
  transport->Answer(0, Envelope(R"({"code":0,"message":"success","data":{"ID":3,"device_type":2}})"));

  std::vector<std::pair<std::string, nlohmann::json>> once;
  // Each recorded call is cut down to its key and value, so the comparison covers the order and
  // number of calls but no other columns.
  for (const auto& line : analytics->Calls("tga", "user_set_once")) once.emplace_back(line["key"], line["value"]);
  EXPECT_EQ(once, (std::vector<std::pair<std::string, nlohmann::json>>{
                      {"Shumeng_DID", udd}, {"user_device_type", 2}, {"Shumeng_XuNi", 1}}));
  const auto events = analytics->Calls("tga", "track");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "Shumeng_Fake");
  // The "init" given to getDeviceInfo comes back as Fake_Location, so the event tells which call
  // led to the verdict.
  EXPECT_EQ(events[0]["properties"], nlohmann::ordered_json::parse(R"({"Fake_Result":1,"Fake_Location":"init"})"));
}

}  // namespace
}  // namespace clienttest
