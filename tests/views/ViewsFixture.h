/*
 * Gives view tests a common stage: settings flow from a test through the setup maps into the
 * probes, and hook calls flow back through the journal. These are function-local statics that
 * outlive a single test, so SetUp empties them. A probe reads its settings while it initializes,
 * which means a test must fill the maps before initializing the view. SetUp also redirects
 * preferences and audio before the base fixture starts, and TearDown undoes this after the base
 * has finished.
 */
#pragma once
// A fresh game world per test (FrameworkTest) with the root UI node "Canvas" (720 x 1280)
// and small probe views registered under the game's panel and dialog names. The probes
// write every hook they receive to a journal and take their settings from `dialogSetups`
// and `panelSetups`, keyed by the name they were created under.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/AudioBackend.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/RecordingAudioBackend.h"
#include "framework/DialogBase.h"
#include "framework/DialogMgr.h"
#include "framework/FrameworkFixture.h"
#include "framework/PanelBase.h"
#include "framework/TipsView.h"
#include "framework/ViewRegistry.h"

namespace viewstest {

// Being a static inside an inline function, the list is one object shared by the sources that
// include this header.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

struct DialogSetup {
  DialogShowStyle style = DialogShowStyle::Normal;
  DialogMaskSytle mask = DialogMaskSytle::None;
  float duration = DialogBase::kGameOpenDuration;
  bool clockwise = true;
  std::string skinPath;  // empty: an empty "Skin"
};
// The probe reads this with operator[], so a name that was never configured gets a default
// DialogSetup.
inline std::map<DialogName, DialogSetup>& DialogSetups() {
  static std::map<DialogName, DialogSetup> setups;
  return setups;
}

class ProbeDialog : public DialogBase {
  SNACK_VIEW(ProbeDialog)
 public:
  void OnInit(const MsgArgs& args) override {
    DialogBase::OnInit(args);
    Note("OnInit");
  }
  void OnShowing() override { Note("OnShowing"); }
  void OnShowed() override { Note("OnShowed"); }
  void OnHideDone() override { Note("OnHideDone"); }
  void OnCustomShow(bool isOpen) override { Note(isOpen ? "OnCustomShow(open)" : "OnCustomShow(close)"); }

 protected:
  void OnInitFront() override {
    DialogBase::OnInitFront();
    const DialogName name = DialogNameFromText(node()->name());
    // Defaults first, then the setup, so that the test's values have the last word.
    SetGameDefaults(name);
    const DialogSetup& setup = DialogSetups()[name];
    SetShowStyle(setup.style);
    SetMaskStyle(setup.mask);
    SetOpenDuration(setup.duration);
    isClockwise = setup.clockwise;
  }
  void OnInitSkinFront() override { SetMainSkinPath(DialogSetups()[type()].skinPath); }

 private:
  void Note(const std::string& hook) { Journal().push_back(DialogNameText(type()) + ":" + hook); }
};

// The reverse of PanelNameText for the two panels registered below; another text gives None.
inline PanelName PanelNameFromText(const std::string& text) {
  for (PanelName p : {PanelName::PanelLoading, PanelName::PanelMain})
    if (PanelNameText(p) == text) return p;
  return PanelName::None;
}

struct PanelSetup {
  bool cache = false;
  std::string skinPath;
};
inline std::map<PanelName, PanelSetup>& PanelSetups() {
  static std::map<PanelName, PanelSetup> setups;
  return setups;
}

class ProbePanel : public PanelBase {
  SNACK_VIEW(ProbePanel)
 public:
  // The base call comes first because it runs OnInitFront, which sets the type that Note puts
  // before the hook name.
  void OnInit(const MsgArgs& args) override {
    PanelBase::OnInit(args);
    Note("OnInit");
  }
  void OnResetArgs(const MsgArgs& args) override {
    PanelBase::OnResetArgs(args);
    Note("OnResetArgs");
  }
  void OnShowing() override { Note("OnShowing"); }
  void OnShowed() override { Note("OnShowed"); }
  void OnHiding() override {
    PanelBase::OnHiding();
    Note("OnHiding");
  }
  void OnHided() override { Note("OnHided"); }

 protected:
  void OnInitFront() override {
    PanelBase::OnInitFront();
    SetType(PanelNameFromText(node()->name()));
    // Needs the type set just above, since that is the key of the lookup.
    SetCache(PanelSetups()[type()].cache);
  }
  void OnInitSkinFront() override { SetMainSkinPath(PanelSetups()[type()].skinPath); }

 private:
  void Note(const std::string& hook) { Journal().push_back(PanelNameText(type()) + ":" + hook); }
};

class ViewsTest : public frameworktest::FrameworkTest {
 protected:
  void SetUp() override {
    // Clicks play the click sound: into a recording backend, with switches from an empty store.
    prefsFolder = std::filesystem::temp_directory_path() /
                  ("snack-views-prefs-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder with the same process id and test name may remain from an earlier run.
    std::filesystem::remove_all(prefsFolder);
    std::filesystem::create_directories(prefsFolder);
    engine::Preferences::SetUserDataFolder(prefsFolder);
    engine::Preferences::ResetShared();
    // The unique_ptr hands the backend over; audio merely borrows it to read the recorded calls
    // and must not be used once TearDown installs null.
    audio = static_cast<engine::RecordingAudioBackend*>(
        engine::AudioBackend::Install(std::make_unique<engine::RecordingAudioBackend>()));
    FrameworkTest::SetUp();
    // Kept before a test writes its own assets, because WriteTemplate copies the shipped files
    // from here.
    repoAssets = engine::Assets::Root();
    Journal().clear();
    DialogSetups().clear();
    PanelSetups().clear();
    // A static flag, which would otherwise carry over from another test.
    DialogMgr::cache = false;
    ViewRegistry::RegisterComponents();
    for (DialogName d : {DialogName::DialogStore, DialogName::DialogTask, DialogName::DialogPromotion,
                         DialogName::DialogInvestment, DialogName::DialogNovice})
      ViewRegistry::RegisterDialog<ProbeDialog>(d);
    ViewRegistry::RegisterPanel<ProbePanel>(PanelName::PanelLoading);
    ViewRegistry::RegisterPanel<ProbePanel>(PanelName::PanelMain);
    canvas = engine->scene().CreateRoot("Canvas");
    canvas->rect().sizeDelta = {720, 1280};
  }
  void TearDown() override {
    DialogMgr::cache = false;
    TipsView::SetTextMeasure(nullptr);
    // The base goes first, while the recording backend and the temporary preferences are still in
    // place.
    FrameworkTest::TearDown();
    engine::AudioBackend::Install(nullptr);
    engine::Preferences::ResetShared();
    engine::Preferences::SetUserDataFolder({});
    std::filesystem::remove_all(prefsFolder);
  }

  // A template in a private resource folder that also holds the shipped prefabs.
  void WriteTemplate(const std::string& path, const std::string& json) {
    WriteAsset(path + ".json", json);
    for (const char* shipped : {"Prefab/Tips.json", "Prefab/DialogMask.json", "UI/Texture/Common/TipsBg.svg",
                                "UI/Texture/Common/DialogMask.svg", "Audio/click.wav"})
      if (!std::filesystem::exists(assetRoot / shipped)) {
        // copy_file creates no folders and fails on an existing target, so the folder is made
        // first and files already present are left as they are.
        std::filesystem::create_directories((assetRoot / shipped).parent_path());
        std::filesystem::copy_file(repoAssets / shipped, assetRoot / shipped);
      }
  }

  // Picks the entries that start with the prefix, in order, and cuts it off: with "PanelMain:" the
  // entry "PanelMain:OnShowing" becomes "OnShowing". An empty prefix copies the whole journal.
  std::vector<std::string> JournalOf(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& line : Journal())
      if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
  }

  std::filesystem::path repoAssets;
  std::filesystem::path prefsFolder;
  engine::RecordingAudioBackend* audio = nullptr;
  engine::Node* canvas = nullptr;
};

}  // namespace viewstest
