#pragma once
// Opens the dialogs of the main panel's buttons. A dialog whose feature is not installed yet
// (no class registered under its name) is not opened: the player gets the stand-in tip.

#include "framework/DialogName.h"
#include "framework/MsgArgs.h"

class MainDialogs {
 public:
  // Whether the dialog was asked to open.
  static bool Open(DialogName name, const MsgArgs& args = {});
};
