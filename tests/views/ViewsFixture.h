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

#include "engine/Engine.h"
#include "framework/DialogBase.h"
#include "framework/DialogMgr.h"
#include "framework/FrameworkFixture.h"
#include "framework/PanelBase.h"
#include "framework/TipsView.h"
#include "framework/ViewRegistry.h"

namespace viewstest {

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
    SetCache(PanelSetups()[type()].cache);
  }
  void OnInitSkinFront() override { SetMainSkinPath(PanelSetups()[type()].skinPath); }

 private:
  void Note(const std::string& hook) { Journal().push_back(PanelNameText(type()) + ":" + hook); }
};

class ViewsTest : public frameworktest::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    repoAssets = engine::Assets::Root();
    Journal().clear();
    DialogSetups().clear();
    PanelSetups().clear();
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
    ViewBase::SetPlaySounds(nullptr);
    TipsView::SetTextMeasure(nullptr);
    FrameworkTest::TearDown();
  }

  // A template in a private resource folder that also holds the shipped prefabs.
  void WriteTemplate(const std::string& path, const std::string& json) {
    WriteAsset(path + ".json", json);
    for (const char* shipped : {"Prefab/Tips.json", "Prefab/DialogMask.json", "UI/Texture/Common/TipsBg.svg",
                                "UI/Texture/Common/DialogMask.svg"})
      if (!std::filesystem::exists(assetRoot / shipped)) {
        std::filesystem::create_directories((assetRoot / shipped).parent_path());
        std::filesystem::copy_file(repoAssets / shipped, assetRoot / shipped);
      }
  }

  std::vector<std::string> JournalOf(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& line : Journal())
      if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
  }

  std::filesystem::path repoAssets;
  engine::Node* canvas = nullptr;
};

}  // namespace viewstest
