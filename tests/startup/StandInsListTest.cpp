#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StartupFixture.h"
#include "engine/Log.h"
#include "framework/LogUtils.h"
#include "framework/StandIns.h"
#include "host/AndroidManager.h"
#include "screens/MainPanelHooks.h"
#include "street/StreetHooks.h"

using startuptest::StartupTest;

namespace {

class StandInsListTest : public StartupTest {
 protected:
  void TearDown() override {
    // The sink installed by the log test refers to a vector local to that test, which is gone by
    // now. It has to be removed before the base class stops the world, as any log line from there
    // would write to it.
    engine::Log::SetSink(nullptr);
    LogUtils::SetEnabled(false);
    StartupTest::TearDown();
  }
};

}  // namespace

// Each seam of this build that stands in for a feature not built yet, and how the feature
// installs its own. When a feature lands, its row goes (and its own test shows it installed).
TEST_F(StandInsListTest, EachDefaultIsListedUntilItsFeatureInstallsTheRealOneAndAgainWhenRestored) {
  PanelLoading::SetHooks(nullptr);
  // The result is dropped: the call is made for its effect, since asking for the hooks with none
  // set brings in the build's own.
  PanelLoading::Hooks();  // the build's own start of the other subsystems
  auto* main = MainPanelHooks::Instance();
  auto* street = StreetHooks::Instance();
  struct Case {
    // A list, so that one slot may account for several rows.
    std::vector<std::string> keys;
    std::function<void()> installReal;
    std::function<void()> restoreDefault;
  };
  // Plain objects of the interface types serve as the real features, so it is enough that a slot
  // is given an object of its own. Passing nullptr puts the default back.
  const std::vector<Case> cases = {
      {{"IMainTasks"}, [&] { main->SetTasks(std::make_shared<IMainTasks>()); }, [&] { main->SetTasks(nullptr); }},
      {{"IMainProgression"},
       [&] { main->SetProgression(std::make_shared<IMainProgression>()); }, [&] { main->SetProgression(nullptr); }},
      {{"IStreetGuide"}, [&] { street->SetGuide(std::make_shared<IStreetGuide>()); },
       [&] { street->SetGuide(nullptr); }},
  };
  for (const Case& c : cases) {
    // The row is checked before, during and after. Without the first check, a key that was never
    // listed would pass the middle one.
    for (const auto& key : c.keys) EXPECT_TRUE(StandIns::Has(key)) << key;
    c.installReal();
    for (const auto& key : c.keys) EXPECT_FALSE(StandIns::Has(key)) << key << " after the real one";
    c.restoreDefault();
    for (const auto& key : c.keys) EXPECT_TRUE(StandIns::Has(key)) << key << " after restoring the default";
  }
}

TEST_F(StandInsListTest, TheDesktopHostsWeChatLoginIsRealAndListsNothing) {
  // Creates the host first; otherwise the rows could be absent merely because nothing had asked
  // for it yet.
  AndroidManager::Instance();
  EXPECT_FALSE(StandIns::Has("host call loginWx"));
  EXPECT_FALSE(StandIns::Has("host resources wx_id and wx_secret"));
}

TEST_F(StandInsListTest, TheGameWritesTheListToTheLogWhenItStarts) {
  std::vector<std::string> logged;
  // Keeps just the lines that mention StandIns, so the start's other log output does not upset the
  // count below.
  engine::Log::SetSink([&](engine::LogLevel, std::string_view text) {
    if (text.find("StandIns") != std::string_view::npos) logged.emplace_back(text);
  });
  LogUtils::SetEnabled(true);
  StartGame();
  const auto lines = StandIns::Lines();
  ASSERT_FALSE(lines.empty());
  ASSERT_EQ(logged.size(), lines.size() + 1) << "a heading, then one line per stand-in";
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_NE(logged[i + 1].find(lines[i]), std::string::npos) << logged[i + 1];
  // The main panel's slots were listed although the panel has not opened yet.
  EXPECT_NE(logged[0].find(std::to_string(lines.size()) + " stand-ins"), std::string::npos) << logged[0];
  bool tasksLogged = false;
  for (const auto& l : logged) tasksLogged |= l.find("IMainTasks (tasks)") != std::string::npos;
  EXPECT_TRUE(tasksLogged);
}

TEST_F(StandInsListTest, AnUnavailableDialogSendsTheUnavailableEvent) {
  StartGame();
  // Taking the registration away leaves the manager with no view to build for this dialog, which
  // is the case under test.
  ViewRegistry::UnregisterDialog(DialogName::DialogSignIn);
  DialogMgr::Instance()->ShowDialog(DialogName::DialogSignIn);
  const auto events = analytics->Calls("tga", "track");
  ASSERT_FALSE(events.empty());
  bool found = false;
  // Every matching event has its properties checked, and found catches the case where none was
  // sent.
  for (const auto& e : events)
    if (e.value("name", "") == "feature_unavailable") {
      found = true;
      EXPECT_EQ(e["properties"]["stand_in"], "dialog DialogSignIn");
      EXPECT_EQ(e["properties"]["feature"], "sign-in");
    }
  EXPECT_TRUE(found);
}
