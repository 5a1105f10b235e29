#pragma once
// "Come back tomorrow": the time left until the next server day, counted down once a second
// until it shows 00:00:00.

#include "base/DateTime.h"
#include "engine/Disposable.h"
#include "engine/Text.h"
#include "framework/DialogBase.h"

class DialogComeBackTomorrow : public DialogBase {
  SNACK_VIEW(DialogComeBackTomorrow)
 public:
  engine::Handle<engine::Text> NextWdTime;
  base::DateTime curtimer, TimeZero;

  void OnInit(const MsgArgs& args) override;
  void OnClick(engine::Node* node) override;
  void OnDestroy() override;
  // One step of the countdown; false once it has shown 00:00:00.
  bool Step();

 protected:
  void OnInitFront() override;
  void OnInitSkinFront() override;

 private:
  engine::Disposable mTicker;
};
