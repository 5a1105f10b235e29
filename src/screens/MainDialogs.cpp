/*
 * Looks the name up in the registry first, so an unregistered dialog never reaches the dialog
 * manager.
 */
#include "screens/MainDialogs.h"

#include "framework/DialogMgr.h"
#include "framework/StandIns.h"
#include "framework/ViewRegistry.h"

bool MainDialogs::Open(DialogName name, const MsgArgs& args) {
  if (!ViewRegistry::HasDialog(name)) {
    StandIns::DialogUnavailable(name);
    return false;
  }
  DialogMgr::Instance()->ShowDialog(name, args);
  return true;
}
