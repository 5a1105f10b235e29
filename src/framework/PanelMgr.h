#pragma once
// Shows one full-screen panel at a time and keeps the history of switches.
//
// SwitchingPanel (type, args): refuses a switch to the panel already shown (warning), clears
// the history on a switch to None, records the switch, hides the current panel (destroying
// it unless it is kept), then shows `type`: a kept panel is shown again, otherwise a new
// object named after the panel gets the panel class of that name (ViewRegistry), is
// initialised and placed on the Panel layer. A name without a registered class is refused
// with an error before anything changes, so the shown panel stays on screen.

#include <functional>
#include <map>
#include <vector>

#include "engine/Object.h"
#include "framework/MsgArgs.h"
#include "framework/PanelBase.h"
#include "framework/PanelName.h"
#include "framework/Singleton.h"
#include "framework/SwitchRecorder.h"

class PanelMgr : public Common::Singleton<PanelMgr> {
 public:
  // Called with the new panel's name after every switch.
  std::function<void(PanelName)> OnSwitchingPanelHandler;

  void SwitchingPanel(PanelName type, const MsgArgs& args = {});
  // Back to the panel before the current one, with the arguments it was shown with.
  void SwitchingToPrevPanel();
  // Drops the handler, the history and the panel map (the panels' objects stay in the scene).
  void Destroy();

  PanelBase* current() const { return current_.Get(); }
  PanelBase* Find(PanelName type) const;
  const std::vector<SwitchRecorder>& switchRecoders() const { return switchRecoders_; }

 private:
  void Hide(PanelBase* panel);
  void Show(PanelName type, const MsgArgs& args);

  std::map<PanelName, engine::Handle<PanelBase>> panels;
  engine::Handle<PanelBase> current_;
  std::vector<SwitchRecorder> switchRecoders_;
  PanelName mainPanelType = PanelName::None;
};
