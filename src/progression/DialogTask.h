#pragma once
// The task dialog's shell: opens over the main screen, closed by a tap on its mask or on
// "Btn_Close", rolls the interstitial chance of the task screen on each opening and puts a
// TaskControl on its "DialogTask" panel, which shows the two tabs and their task rows.

#include "framework/DialogBase.h"
#include "progression/TaskControl.h"

class DialogTask : public DialogBase {
  SNACK_VIEW(DialogTask)
 public:
  engine::Handle<TaskControl> control;

  void OnInit(const MsgArgs& args) override;
  void OnClick(engine::Node* node) override;

  TaskControl* Control() const { return control.Get(); }
  engine::RecyclingListView* List() const { return control ? control->List() : nullptr; }

 protected:
  void OnInitFront() override;
  void OnInitSkinFront() override;
};
