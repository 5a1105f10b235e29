#pragma once
// Opens, closes and destroys the dialogs, by name.
//
// ShowDialog: an open dialog becomes current and is initialised again (OnInit, OnShowing);
// otherwise a new object named after the dialog gets the class registered under that name
// (ViewRegistry), is initialised, gets its mask ("Prefab/DialogMask", unless the mask style
// is Close), is placed on the Dialog layer and shown. Either way its opening style then
// plays on its skin; the style's finisher calls OnShowed. A name without a registered class
// belongs to a feature not in this build: the player gets the stand-in tip (StandIns).
//
// HideDialog plays the closing style, whose finisher destroys the dialog; a Custom dialog
// is told with OnCustomShow (false) and closes itself. A dialog is open from its creation
// until its destruction; while its closing style runs it is open but closing, and a second
// HideDialog leaves it alone. Showing a closing dialog again cancels the close.
//
// DestroyDialog destroys at once and lowers the dialog layer's running order (to 0 when no
// dialog is left).

#include <map>
#include <vector>

#include "engine/Object.h"
#include "framework/CacheClass.h"
#include "framework/DialogBase.h"
#include "framework/DialogName.h"
#include "framework/DialogShowStyle.h"
#include "framework/MsgArgs.h"
#include "framework/Singleton.h"

class DialogMgr : public Common::Singleton<DialogMgr> {
 public:
  static constexpr const char* kMaskPath = "Prefab/DialogMask";
  // Start points of the flying styles, and the end angle of the turning ones.
  static constexpr float kFlyDistance = 1000;
  static constexpr float kTurnDegrees = 359;

  // Queue a request for a dialog that is not open while another dialog is open; the queued
  // requests are shown in request order, one each time the last open dialog is destroyed.
  // Off in the game.
  static inline bool cache = false;

  void ShowDialog(DialogName dialogName, const MsgArgs& dialogArgs = {});
  void HideDialog(DialogName dialogName);
  void DestroyDialog(DialogName dialogName);

  bool IsShowDialog(DialogName dialogName) const;
  bool IsShowDialog() const;
  // Open and the one shown last.
  bool CheckDialog(DialogName dialogName) const;

  DialogBase* Find(DialogName dialogName) const;
  DialogBase* current() const { return current_.Get(); }
  int DialogCount() const { return DialogCount_; }
  // The open dialogs that are not closing, in opening order.
  std::vector<DialogBase*> dialogsDethList() const;
  const std::vector<CacheClass>& cacheDialog() const { return cacheDialog_; }

  // Plays `style` on the dialog's skin, opening (isOpen) or closing.
  void StartShowDialog(DialogBase* dialog, DialogShowStyle style, bool isOpen);

 private:
  void Open(DialogName dialogName, const MsgArgs& dialogArgs);
  void AddMask(DialogBase* dialog);
  bool InDethList(const DialogBase* dialog) const;
  void RemoveFromDethList(const DialogBase* dialog);
  // Forgets dialogs whose objects were destroyed behind the manager's back (a cleared scene).
  void Prune() const;

  mutable std::map<DialogName, engine::Handle<DialogBase>> dialogs;
  std::vector<CacheClass> cacheDialog_;
  mutable std::vector<engine::Handle<DialogBase>> dialogsDethList_;
  engine::Handle<DialogBase> current_;
  int DialogCount_ = 0;
};
