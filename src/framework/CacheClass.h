#pragma once
// A dialog request held back while another dialog is open (DialogMgr's queueing mode).

#include "framework/DialogName.h"
#include "framework/MsgArgs.h"

struct CacheClass {
  DialogName dialogName = DialogName::None;
  MsgArgs objectValue;
};
