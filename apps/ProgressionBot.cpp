/*
 * Plays the progression side of a headless session by looking at the scene at intervals and making
 * at most one move each time. The order of the checks in the tick is the priority: the guide comes
 * first, then open dialogs, then the sign-in payment, then task rewards. A helper that returns
 * true has used up the turn, so the later ones wait for the next one. Taps are queued as input,
 * and their effect is seen on a later look at the scene.
 */
#include "ProgressionBot.h"

#include <vector>

#include "HeadlessTap.h"
#include "engine/PointerEvent.h"
#include "data/records/DataManager.h"
#include "framework/PanelMgr.h"
#include "progression/GuideTaskControl.h"
#include "progression/NoviceControl.h"
#include "progression/SignInContral.h"
#include "progression/TaskManager.h"
#include "render/UiDrawList.h"

void ProgressionBot::Tick() {
  if (mEngine.time() < mNext) return;
  // Counted from the current time, so a late tick does not cause a burst of catching up.
  mNext = mEngine.time() + kInterval;
  if (TapDialogButton("DialogNovice", "Btn_Close")) return;
  if (TapInsideHole() || GuideCoversStreet()) return;
  // Comes after the guide steps, so a player that claims nothing still gets through the guide.
  if (!mClaims) return;
  constexpr auto kMe = DialogTurns::Player::Progression;
  if (DialogTurns::AnyOpen()) {
    // Only its own dialogs, when they are on top.
    DialogBase* top = DialogTurns::Top();
    if (!top || !mTurns.Adopt(kMe)) return;
    if (top->type() == DialogName::DialogStreetUpLevelSuccess) TapDialogButton("DialogStreetUpLevelSuccess", "Btn_GetReward");
    else if (top->type() == DialogName::DialogSignIn) SignIn();
    return;
  }
  if (SignIn()) return;
  ClaimTasks();
}

// True means the turn is spent, which includes waiting for permission to open the dialog; task
// claims then hold back too.
bool ProgressionBot::SignIn() {
  // The current tier's payment once the streak reaches it; a player not bound to WeChat yet
  // is asked to log in by the dialog's first confirmation and confirms again.
  auto* sign = SignInContral::Instance();
  // With a streak of 3, a tier at day 3 and CompleteDay 1, the tier is due (3 >= 3 and 1 < 3);
  // once CompleteDay is 3 it no longer is.
  const bool due = sign->SignInDays >= sign->GetNowSignDay() && sign->CompleteDay < sign->GetNowSignDay();
  engine::Node* dialog = mEngine.scene().FindNode("DialogSignIn");
  const bool open = dialog && dialog->ActiveInHierarchy();
  if (!open) {
    if (!due || mSignTries >= kSignTries) return false;
    if (!mTurns.MayOpen(DialogTurns::Player::Progression)) return true;
    ++mSignTries;
    if (engine::Node* button = mEngine.scene().FindNode("Btn_SIgn")) Click(*button);
    return true;
  }
  if (TapDialogButton("DialogSignIn", "Btn_Happyfurl")) return true;
  // Openings and payment taps share one counter. An opening needs it below 6, a payment allows 6
  // itself, so a dialog opened as the sixth try can still be paid once before it is closed.
  if (due && mSignTries <= kSignTries) {
    // The current tier is the first row.
    engine::Node* content = nullptr;
    dialog->Walk([&](engine::Node& n) {
      if (!content && n.name() == "Content") content = &n;
    });
    if (content) {
      for (size_t i = 0; i < content->ChildCount(); ++i) {
        engine::Node* row = content->Child(i);
        if (!row->ActiveInHierarchy()) continue;
        if (engine::Node* red = row->Find("Btn_Red")) {
          Click(*red);
          ++mSignTries;
          return true;
        }
      }
    }
  }
  return TapDialogButton("DialogSignIn", "Btn_Close");
}

void ProgressionBot::ClaimTasks() {
  PanelBase* shown = PanelMgr::Instance()->current();
  if (!shown || shown->type() != PanelName::PanelMain || !DataManager::Instance()->IsGuide()) return;
  if (engine::Node* widget = mEngine.scene().FindNode("GuideTask"); widget && widget->ActiveInHierarchy()) {
    if (auto* guide = widget->GetComponent<GuideTaskControl>()) {
      // Refreshes the widget first, so that the button type read below reflects the current task.
      guide->InitTask();
      if (engine::Button* claim = guide->mTaskButton.Get(); claim && guide->btnType == GuideTaskBtnType::complete) {
        Click(*claim->node());
        return;
      }
    }
  }
  auto* tasks = TaskManager::Instance();
  for (int id = 0; id < TaskManager::kDailyCount; ++id) {
    if (id == TaskManager::kVideoTask && !mVideos) continue;
    if (tasks->DailyStatus(tasks->GetEveryDayTaskInfo(id)) != TaskStatus::done) continue;
    // The video task is always claimable; one video at a time.
    if (id == TaskManager::kVideoTask && tasks->GetEveryDayTaskInfo(id).currentValue >= TaskManager::kVideoTaskTimes) continue;
    // Claimed through the manager, not by a tap. Returning here leaves further due tasks, taken by
    // rising id, to later ticks.
    tasks->ClaimDaily(id);
    return;
  }
  for (int id = 0; id < TaskManager::kAchievementCount; ++id)
    if (tasks->ClaimAchievement(id)) return;
}

bool ProgressionBot::GuideCoversStreet() {
  if (!NoviceControl::HasInstance()) return false;
  engine::Image* mask = NoviceControl::Instance()->Maskimage.Get();
  return mask && mask->node()->ActiveInHierarchy();
}

bool ProgressionBot::TapDialogButton(const char* dialog, const char* button) {
  engine::Node* shown = mEngine.scene().FindNode(dialog);
  if (!shown || !shown->ActiveInHierarchy()) return false;
  engine::Node* target = nullptr;
  shown->Walk([&](engine::Node& n) {
    // The name alone is not enough: an inactive button with the same name is passed over in favour
    // of the first active one.
    if (!target && n.name() == button && n.ActiveInHierarchy()) target = &n;
  });
  if (!target) return false;
  Click(*target);
  return true;
}

bool ProgressionBot::TapInsideHole() {
  if (!NoviceControl::HasInstance()) return false;
  NoviceControl* control = NoviceControl::Instance();
  engine::Image* mask = control->Maskimage.Get();
  if (!mask || !mask->node()->ActiveInHierarchy() || !control->HasHandler()) return false;
  const auto* hole = mask->node()->GetComponent<engine::MaskHole>();
  if (!hole || !hole->Cuts()) return false;
  // Where a finger would land, and what the renderer finds there.
  render::UiDrawList list;
  list.Build(render::UiDrawList::FindRoot(mEngine.scene()));
  // The hit may be a child or another node than the one the guide means; the tap goes to whatever
  // is found at the hole's position.
  engine::Node* hit = list.HitTest(hole->pos);
  if (!hit) return false;
  Click(*hit);
  return true;
}

void ProgressionBot::Click(engine::Node& node) {
  // Counts sign-in and guide task taps as well, since they pass through here too.
  ++mGuideTaps;
  PostTap(mEngine, node);
}
