#pragma once
// Opens the dialogs of the main panel's buttons. A dialog whose feature is not installed yet
// (no class registered under its name) is logged and nothing else happens.

#include "framework/DialogName.h"
#include "framework/MsgArgs.h"

class MainDialogs {
 public:
  // Whether the dialog was asked to open.
  static bool Open(DialogName name, const MsgArgs& args = {});
};
