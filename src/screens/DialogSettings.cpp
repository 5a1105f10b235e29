/*
 * Ties the music switch to the saved preference and the player, and maps the other buttons to
 * links, the support mail and logout. InitData finds the nodes and adds the listener, then
 * SetToggle copies the preference into the switch. From then on a change by the player goes
 * through OnMusicToggle, which updates music, marks and preference together.
 */
#include "screens/DialogSettings.h"

#include <fmt/format.h>

#include "base/BuildInfo.h"
#include "data/ProfileManager.h"
#include "data/records/DataManager.h"
#include "framework/ComponentEx.h"
#include "framework/SoundManager.h"
#include "host/AndroidManager.h"
#include "net/client/CommHttpManager.h"
#include "net/client/Config.h"
#include "net/wire/ConfigQuery.h"
#include "screens/Main.h"

void DialogSettings::OnInitFront() {
  DialogBase::OnInitFront();
  SetGameDefaults(DialogName::DialogSettings);
}

void DialogSettings::OnInitSkinFront() { SetMainSkinPath(DialogSkinPath(DialogName::DialogSettings)); }

// Moves the cached pointers to their counterparts in the map; a null or unmapped pointer keeps its
// value.
void DialogSettings::RemapReferences(const engine::NodeMap& map) {
  DialogBase::RemapReferences(map);
  auto remap = [&map](engine::Node*& n) {
    if (auto it = map.find(n); n && it != map.end()) n = it->second;
  };
  remap(m_NormalBg);
  remap(m_CheckBg);
  remap(m_ExitLoginTf);
  // The map holds nodes, not components, so the toggle is found again through its node. It becomes
  // null if the new node has no Toggle.
  if (m_MusicToggle) {
    engine::Node* toggleNode = m_MusicToggle->node();
    remap(toggleNode);
    m_MusicToggle = toggleNode ? toggleNode->GetComponent<engine::Toggle>() : nullptr;
  }
}

void DialogSettings::OnInit(const MsgArgs& args) {
  DialogBase::OnInit(args);
  InitData();
}

void DialogSettings::InitData() {
  engine::Node* root = node();
  m_MusicToggle = ComponentEx::SeachTrs<engine::Toggle>(root, "MusicToggle");
  m_NormalBg = ComponentEx::SeachTrs(root, "Normalmark");
  m_CheckBg = ComponentEx::SeachTrs(root, "Checkmark");
  m_ExitLoginTf = ComponentEx::SeachTrs(root, "ExitLoginContent");
  // A dialog shown again is initialised again: one listener, not one per opening.
  if (m_MusicToggle && !m_MusicToggle->onValueChanged.ListenerCount()) {
    // The listener is stored in the toggle, so it holds a handle rather than a bare pointer to the
    // dialog.
    const engine::Handle<DialogSettings> self(this);
    m_MusicToggle->onValueChanged.AddListener([self](bool isOn) {
      if (DialogSettings* dialog = self.Get()) dialog->OnMusicToggle(isOn);
    });
  }
  // Runs on each opening, even when the listener is already there, so the switch follows the
  // current preference.
  SetToggle();
}

void DialogSettings::SetToggle() {
  const bool musicOn = ProfileManager::Instance()->IsSetting();
  // The switch starts where the preference is: left at its skin state, a tap on a switch
  // that shows "off" would turn it off again and nothing would change for the player.
  if (m_MusicToggle) m_MusicToggle->SetIsOnWithoutNotify(musicOn);
  // Setting the switch without notice skips OnMusicToggle, so the marks must be updated here.
  ShowMarks(musicOn);
}

// The marks are opposites: with music on, Checkmark shows and Normalmark is hidden.
void DialogSettings::ShowMarks(bool musicOn) {
  if (m_NormalBg) m_NormalBg->SetActive(!musicOn);
  if (m_CheckBg) m_CheckBg->SetActive(musicOn);
}

void DialogSettings::OnMusicToggle(bool isOn) {
  auto* sound = SoundManager::Instance();
  if (isOn) {
    // Music already playing is left alone, so it does not start over.
    if (!sound->IsMusicPlaying()) sound->PlayMuisc(kMusic, 0);
  } else if (sound->IsMusicPlaying()) {
    sound->StopMuisc();
  }
  ShowMarks(isOn);
  ProfileManager::Instance()->SetIsSetting(isOn);
  sound->PlaySounds(kClickSound);
}

// The subject joins product, version, device identifier and user ID with hyphens. It is escaped
// because it sits in the link's query, where a space or "&" would break it.
std::string DialogSettings::SupportMailLink() {
  const std::string subject =
      fmt::format("{}-{}-{}-{}", kProductName, base::VersionName(), AndroidManager::Instance()->DeviceUniqueIdentifier(),
                  DataManager::Instance()->UserInfo().ID);
  return fmt::format("mailto:{0}?subject={1}", Config::Instance()->Email, wire::ConfigQuery::Escape(subject));
}

void DialogSettings::OnClick(engine::Node* clicked) {
  DialogBase::OnClick(clicked);
  if (!clicked) return;
  const std::string& name = clicked->name();
  if (name == "Btn_Back") {
    Close();
  } else if (name == "Btn_UserAgreement") {
    Main::OpenURL(Config::Instance()->USER_AGREEMENT);
  } else if (name == "Btn_Privacy") {
    Main::OpenURL(Config::Instance()->USER_PRIVACY_POLICY);
  } else if (name == "Btn_Email") {
    Main::OpenURL(SupportMailLink());
  } else if (name == "Btn_ExitLogin") {
    // Only opens the confirmation; the account is reset by "Btn_Confirm", and "Btn_Cancle" hides
    // the panel again.
    if (m_ExitLoginTf) m_ExitLoginTf->SetActive(true);
  } else if (name == "Btn_Cancle") {
    if (m_ExitLoginTf) m_ExitLoginTf->SetActive(false);
  } else if (name == "Btn_Confirm") {
    CommHttpManager::Instance()->ResetUser();
  }
}
