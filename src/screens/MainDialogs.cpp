#include "screens/MainDialogs.h"

#include "framework/DialogMgr.h"
#include "framework/LogUtils.h"
#include "framework/ViewRegistry.h"

bool MainDialogs::Open(DialogName name, const MsgArgs& args) {
  if (!ViewRegistry::HasDialog(name)) {
    LogUtils::LogWarn("PanelMain", "dialog not available:", DialogNameText(name));
    return false;
  }
  DialogMgr::Instance()->ShowDialog(name, args);
  return true;
}
