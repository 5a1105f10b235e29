#pragma once
// Base of the full-screen panels. PanelMgr creates a panel by its name and calls, on the
// first show: OnInit (args), OnShowing, then places it on the Panel layer, then OnShowed;
// on a later show of a kept panel: OnShowing, OnResetArgs (args), activation, OnShowed;
// when switched away: OnHiding (deactivates the panel), OnHided.
//
// A derived panel sets its type in OnInitFront (after the base) and its skin path in
// OnInitSkinFront:
//   void OnInitFront() override { PanelBase::OnInitFront(); SetType(PanelName::PanelMain); }
//   void OnInitSkinFront() override { SetMainSkinPath(PanelSkinPath(PanelName::PanelMain)); }

#include "framework/MsgArgs.h"
#include "framework/PanelName.h"
#include "framework/ViewBase.h"

class PanelBase : public ViewBase {
 public:
  PanelName type() const { return type_; }
  const MsgArgs& panelArgs() const { return panelArgs_; }
  // Keep the panel (deactivated) when it is switched away instead of destroying it.
  bool cache() const { return cache_; }

  virtual void OnResetArgs(const MsgArgs& args) { panelArgs_ = args; }
  // Stores the arguments and runs the view initialisation.
  virtual void OnInit(const MsgArgs& args);
  virtual void OnShowing() {}
  virtual void OnShowed() {}
  virtual void OnHiding();
  virtual void OnHided() {}

 protected:
  // The base skin set-up, then the skin is sized to the root UI node.
  void OnInitSkin() override;
  void SetType(PanelName type) { type_ = type; }
  void SetCache(bool keep) { cache_ = keep; }

  bool cache_ = false;
  PanelName type_ = PanelName::None;
  MsgArgs panelArgs_;
};
