#pragma once
// Base of every pop-up dialog. DialogMgr creates a dialog by its name, runs OnInit (args)
// (the view initialisation, then the skin sized to the root UI node when setSize), adds the
// mask, places it on the Dialog layer, calls OnShowing and plays its opening style, which
// ends in OnShowed. Closing plays the style backwards and ends in the dialog's destruction
// (OnHideDone first).
//
// A dialog of the game sets its defaults in OnInitFront after the base:
//   void OnInitFront() override { DialogBase::OnInitFront(); SetGameDefaults(DialogName::DialogSettings); }
//   void OnInitSkinFront() override { SetMainSkinPath(DialogSkinPath(DialogName::DialogSettings)); }
// and calls DialogBase::OnInit (args) first in its own OnInit.

#include <vector>

#include "engine/Random.h"
#include "framework/DialogMaskSytle.h"
#include "framework/DialogName.h"
#include "framework/DialogShowStyle.h"
#include "framework/MsgArgs.h"
#include "framework/ViewBase.h"

class DialogBase : public ViewBase {
 public:
  static constexpr float kMaskAlpha = 0.6f;
  static constexpr float kPromotionMaskAlpha = 0.8f;
  static constexpr float kGameOpenDuration = 0.5f;

  // Size the skin to the root UI rectangle after initialisation.
  bool setSize = true;
  // Direction of the rotating styles.
  bool isClockwise = true;
  // Carried for the dialogs that set it; the mask style decides what a mask click does.
  bool isClickMaskColse = true;

  bool cache() const { return cache_; }
  DialogName type() const { return type_; }
  DialogShowStyle dialogShowStyle() const { return showStyle_; }
  float alpha() const { return alpha_; }
  DialogMaskSytle dialogMaskStyle() const { return maskStyle_; }
  float OpenDuration() const { return openDuration_; }
  const MsgArgs& dialogArgs() const { return dialogArgs_; }

  // A style drawn uniformly from all 25.
  DialogShowStyle GetShowStyle();

  virtual void OnCustomShow(bool /*isOpen*/) {}
  // Stores the arguments, runs the view initialisation and sizes the skin (setSize).
  virtual void OnInit(const MsgArgs& args);
  virtual void OnShowing() {}
  virtual void OnResetArgs(const MsgArgs& args) { dialogArgs_ = args; }
  virtual void OnShowed() {}
  // Close with the closing style (DialogMgr::HideDialog of this dialog or of `dialogName`).
  virtual void Close();
  virtual void Close(DialogName dialogName);
  // Destroy at once (DialogMgr::DestroyDialog).
  virtual void CloseImmediate();
  virtual void OnHideFront() { cache_ = false; }
  virtual void OnHideDone() {}

 protected:
  // The settings every dialog of the game uses: not kept, its type, style Normal, mask
  // opacity 0.6 (0.8 for the promotion), mask None, 0.5 s tweens, skin sized to the screen.
  void SetGameDefaults(DialogName type);

  void SetType(DialogName type) { type_ = type; }
  void SetCache(bool keep) { cache_ = keep; }
  void SetShowStyle(DialogShowStyle style) { showStyle_ = style; }
  void SetAlpha(float value) { alpha_ = value; }
  void SetMaskStyle(DialogMaskSytle style) { maskStyle_ = style; }
  void SetOpenDuration(float seconds) { openDuration_ = seconds; }

  bool cache_ = false;
  DialogName type_ = DialogName::None;
  std::vector<DialogShowStyle> DialogStyles;
  engine::Random* random = nullptr;
  DialogShowStyle showStyle_ = DialogShowStyle::Normal;
  float alpha_ = 0;
  DialogMaskSytle maskStyle_ = DialogMaskSytle::None;
  float openDuration_ = 0.2f;
  MsgArgs dialogArgs_;
};
