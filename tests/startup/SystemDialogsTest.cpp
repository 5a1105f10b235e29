// The settings dialog (music switch, pages, support mail, account reset against the embedded
// server) and the no-network notice as the network watch opens and closes it.

#include "StartupFixture.h"
#include "base/BuildInfo.h"
#include "data/ProfileManager.h"
#include "data/records/DataManager.h"
#include "engine/Toggle.h"
#include "framework/SoundManager.h"
#include "host/AndroidManager.h"
#include "screens/DialogNoNetwork.h"
#include "screens/DialogSettings.h"

namespace startuptest {
namespace {

// Each test here plays through a real start first, because the settings dialog needs the main
// panel and the account that loading brings.
class SystemDialogsTest : public StartupTest {
 protected:
  // A player on the main panel after accepting the agreement, with the settings open.
  void OpenSettingsOnTheMainPanel() {
    StartGame();
    ASSERT_TRUE(PumpUntil([this] { return PromptShown(); }));
    Click("Btn_Go");
    // The acceptance comes back through Main on the next frame, so the main panel is not there
    // until this step has run.
    engine->Step();
    ASSERT_TRUE(MainPanelShown());
    DialogMgr::Instance()->ShowDialog(DialogName::DialogSettings);
    engine->RunFor(1);  // the opening style
    settings = dynamic_cast<DialogSettings*>(DialogMgr::Instance()->Find(DialogName::DialogSettings));
    ASSERT_NE(settings, nullptr);
  }
  // A node that does not exist counts as hidden, so a false result alone does not prove that the
  // node is there. The tests pair it with a true result for the same node.
  bool Shown(const char* name) const {
    engine::Node* n = engine->scene().FindNode(name);
    return n && n->activeSelf();
  }

  // Filled by OpenSettingsOnTheMainPanel and null before it. The dialog stays in the hands of
  // DialogMgr.
  DialogSettings* settings = nullptr;
};

TEST_F(SystemDialogsTest, MusicSwitchFollowsThePreferenceAndStoresIt) {
  // Has to be stored before the start, because loading reads it to decide whether to play the
  // music.
  ProfileManager::Instance()->SetIsSetting(false);
  OpenSettingsOnTheMainPanel();
  EXPECT_FALSE(SoundManager::Instance()->IsMusicPlaying());  // loading kept the music off
  EXPECT_TRUE(Shown("Normalmark"));
  EXPECT_FALSE(Shown("Checkmark"));

  // One tap on the switch that shows "off" turns the music on.
  auto* toggle = settings->m_MusicToggle;
  ASSERT_NE(toggle, nullptr);
  // Goes through the toggle's own click handling, so the switch state, the marks and the stored
  // preference are tested together.
  toggle->OnPointerClick(engine::PointerEventData{});
  engine->RunFor(1);  // the fade-in
  EXPECT_TRUE(ProfileManager::Instance()->IsSetting());
  EXPECT_TRUE(SoundManager::Instance()->IsMusicPlaying());
  // Counts plays since the test began: exactly one means loading started none and the tap did not
  // start the track twice.
  EXPECT_EQ(MusicStarts(), 1);
  EXPECT_FALSE(Shown("Normalmark"));
  EXPECT_TRUE(Shown("Checkmark"));

  toggle->OnPointerClick(engine::PointerEventData{});
  EXPECT_FALSE(ProfileManager::Instance()->IsSetting());
  // Read without running time on, so switching off has to silence the music at once, unlike the
  // fade-in above.
  EXPECT_FALSE(SoundManager::Instance()->IsMusicPlaying());
  EXPECT_TRUE(Shown("Normalmark"));
}

TEST_F(SystemDialogsTest, SwitchingOnWhileMusicPlaysDoesNotRestartIt) {
  OpenSettingsOnTheMainPanel();  // "IsSetting" on by default: loading started the music
  ASSERT_TRUE(SoundManager::Instance()->IsMusicPlaying());
  // Taken as a base, because loading has already started the music. An unchanged count later shows
  // that the track was left running and not begun anew.
  const int starts = MusicStarts();
  ASSERT_GE(starts, 1);
  // Calls the handler directly with true, since a tap on a switch that is already on would turn it
  // off.
  settings->OnMusicToggle(true);
  engine->RunFor(1);
  EXPECT_EQ(MusicStarts(), starts);
  EXPECT_TRUE(ProfileManager::Instance()->IsSetting());
}

TEST_F(SystemDialogsTest, LinksOpenThePagesAndTheSupportMail) {
  OpenSettingsOnTheMainPanel();
  Click("Btn_UserAgreement");
  Click("Btn_Privacy");
  Click("Btn_Email");
  // Fatal, as the lines below index all three entries.
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], Config::Instance()->USER_AGREEMENT);
  EXPECT_EQ(opened[1], Config::Instance()->USER_PRIVACY_POLICY);
  const std::string mail = "mailto:" + Config::Instance()->Email + "?subject=";
  // rfind with position 0 can match at the start alone, so this is a prefix test.
  ASSERT_EQ(opened[2].rfind(mail, 0), 0u) << opened[2];
  const std::string subject = opened[2].substr(mail.size());
  EXPECT_EQ(subject.rfind(std::string("SnackStreet-") + base::VersionName() + "-", 0), 0u) << subject;
  const std::string account = "-" + std::to_string(DataManager::Instance()->UserInfo().ID);
  // The subject ends with the account's number: for ID 42 its last three characters must be "-42".
  EXPECT_EQ(subject.substr(subject.size() - account.size()), account);
  // A raw space, ?, & or # would break the address or cut the subject short, so none may appear in
  // it.
  EXPECT_EQ(subject.find_first_of(" ?&#"), std::string::npos) << subject;
}

TEST_F(SystemDialogsTest, ConfirmedResetWipesThePreferencesAndTheNextStartAsksAgain) {
  OpenSettingsOnTheMainPanel();
  EXPECT_FALSE(Shown("ExitLoginContent"));
  Click("Btn_ExitLogin");
  EXPECT_TRUE(Shown("ExitLoginContent"));
  // Cancelling comes first, to show that opening the question and backing out neither quits nor
  // blocks a second try.
  Click("Btn_Cancle");
  EXPECT_FALSE(Shown("ExitLoginContent"));
  EXPECT_FALSE(engine->quitRequested());

  Click("Btn_ExitLogin");
  Click("Btn_Confirm");
  // The reset goes through the server, so the quit comes some frames after the click and has to be
  // waited for.
  ASSERT_TRUE(PumpUntil([this] { return engine->quitRequested(); }));
  EXPECT_FALSE(engine::Preferences::Shared().HasKey("IsPrivateGuide"));
  EXPECT_FALSE(engine::Preferences::Shared().HasKey("version"));

  // The restart uses the same folder, so the prompt can return only because the stored acceptance
  // is gone.
  RestartGame();
  ASSERT_TRUE(PumpUntil([this] { return PromptShown(); }));
  EXPECT_FALSE(MainPanelShown());
}

TEST_F(SystemDialogsTest, BackClosesTheSettings) {
  OpenSettingsOnTheMainPanel();
  Click("Btn_Back");
  // Allows for the closing style before the dialog is looked up.
  engine->RunFor(1);
  EXPECT_FALSE(DialogMgr::Instance()->IsShowDialog(DialogName::DialogSettings));
}

TEST_F(SystemDialogsTest, NetworkWatchOpensAndDestroysTheNotice) {
  StartGame();
  auto watch = DialogNoNetwork::ForNetworkWatch();
  watch->Open();
  engine->RunFor(1);
  EXPECT_TRUE(DialogMgr::Instance()->IsShowDialog(DialogName::DialogNoNetwork));
  EXPECT_NE(engine->scene().FindNode("Btn_Close"), nullptr);
  // Closing through the watch takes effect within one frame and removes the nodes too, hence the
  // search for the button, which was found while the notice was open.
  watch->Close();
  engine->Step();
  EXPECT_FALSE(DialogMgr::Instance()->IsShowDialog(DialogName::DialogNoNetwork));
  EXPECT_EQ(engine->scene().FindNode("Btn_Close"), nullptr);

  // The notice has to open again after being destroyed. This time the player closes it with its
  // own button, which is given a second where the watch needed one frame.
  watch->Open();
  engine->RunFor(1);
  Click("Btn_Close");
  engine->RunFor(1);
  EXPECT_FALSE(DialogMgr::Instance()->IsShowDialog(DialogName::DialogNoNetwork));
}

}  // namespace
}  // namespace startuptest
