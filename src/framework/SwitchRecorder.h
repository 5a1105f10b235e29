#pragma once
// One panel switch as the panel manager's history keeps it: which panel, with which
// arguments, so going back can show it again as it was asked for.

#include "framework/MsgArgs.h"
#include "framework/PanelName.h"

struct SwitchRecorder {
  PanelName panelType = PanelName::None;
  MsgArgs panelArgs;
};
