/*
 * Sets only the dialog's defaults and skin path; the rest is inherited.
 */
#include "screens/DialogLoading.h"

void DialogLoading::OnInitFront() {
  DialogBase::OnInitFront();
  SetGameDefaults(DialogName::DialogLoading);
}

void DialogLoading::OnInitSkinFront() { SetMainSkinPath(DialogSkinPath(DialogName::DialogLoading)); }
