#pragma once
// A loading notice: no data and no buttons of its own (a click only plays the click sound).
// Nothing in the game opens it; it is there for screens that wait on the server.

#include "framework/DialogBase.h"

class DialogLoading : public DialogBase {
  SNACK_VIEW(DialogLoading)
 protected:
  void OnInitFront() override;
  void OnInitSkinFront() override;
};
