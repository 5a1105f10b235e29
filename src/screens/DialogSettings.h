#pragma once
// The settings dialog, opened from the main panel: the music switch, the user agreement and
// privacy policy pages, a mail to support and the account reset (behind a confirmation).
// The switch and its two marks follow the player's music preference "IsSetting", read anew
// on every opening.

#include <string>

#include "engine/Toggle.h"
#include "framework/DialogBase.h"

class DialogSettings : public DialogBase {
  SNACK_VIEW(DialogSettings)
 public:
  static constexpr const char* kMusic = "Audio/bgbgm";
  static constexpr const char* kProductName = "SnackStreet";

  engine::Toggle* m_MusicToggle = nullptr;
  engine::Node* m_NormalBg = nullptr;
  engine::Node* m_CheckBg = nullptr;
  engine::Node* m_ExitLoginTf = nullptr;

  void OnInit(const MsgArgs& args) override;
  void InitData();
  void SetToggle();
  void OnMusicToggle(bool isOn);
  void OnClick(engine::Node* node) override;

  // "mailto:<address>?subject=<product>-<version>-<device>-<account>", the subject escaped.
  static std::string SupportMailLink();

 protected:
  void OnInitFront() override;
  void OnInitSkinFront() override;
  void RemapReferences(const engine::NodeMap& map) override;

 private:
  void ShowMarks(bool musicOn);
};
