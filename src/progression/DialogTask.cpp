/*
 * Opens the task screen and leaves its content to a TaskControl on the panel. The dialog handles
 * the close button itself and passes the two tab buttons on through the `control` handle that
 * OnInit fills.
 */
#include "progression/DialogTask.h"

#include "ads/AdManager.h"
#include "data/records/DataManager.h"
#include "framework/SoundManager.h"

void DialogTask::OnInitFront() {
  DialogBase::OnInitFront();
  SetGameDefaults(DialogName::DialogTask);
  SetMaskStyle(DialogMaskSytle::Open);  // closed by a tap on the mask
}

void DialogTask::OnInitSkinFront() { SetMainSkinPath(DialogSkinPath(DialogName::DialogTask)); }

void DialogTask::OnInit(const MsgArgs& args) {
  DialogBase::OnInit(args);
  if (engine::Node* panel = skin() ? skin()->Find("DialogTask") : nullptr) {
    control = panel->GetComponent<TaskControl>();
    // Added when the panel has none yet, so a repeated OnInit reuses the existing component.
    if (!control) control = panel->AddComponent<TaskControl>();
  }
  const int32_t percent = DataManager::Instance()->GetConfig().renwu_inter;
  if (AdManager::InterstitialChance(percent)) AdManager::Instance()->showInterPicAd([] {}, RewardLocation::Achievement);
}

void DialogTask::OnClick(engine::Node* clicked) {
  DialogBase::OnClick(clicked);
  if (!clicked) return;
  const std::string& name = clicked->name();
  if (name == "Btn_Close") {
    Close();
    return;
  }
  TaskControl* tasks = control.Get();
  // If OnInit found no panel, the tab buttons do nothing; closing is dealt with above and does not
  // depend on the control.
  if (!tasks) return;
  // The tab buttons are the dialog's buttons; turning a tab on is the content's business.
  if (name == "Btn_EveryDayTask") {
    SoundManager::Instance()->PlaySounds(kClickSound);
    tasks->SelectEveryDayTask();
  } else if (name == "Btn_AchievementTask") {
    SoundManager::Instance()->PlaySounds(kClickSound);
    tasks->SelectAchievementTask();
  }
}
