#include "progression/DialogTask.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "data/records/DataManager.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "framework/ComponentEx.h"
#include "framework/MsgNameDefine.h"
#include "framework/ResourceMgr.h"
#include "framework/SoundManager.h"
#include "progression/TaskItem.h"
#include "progression/TaskManager.h"

namespace {
constexpr const char* kSelected = "UI/Texture/Main/Task/SelectBG";
constexpr const char* kUnchecked = "UI/Texture/Main/Task/UncheckedBG";
constexpr const char* kTaskMessages[] = {MsgNameDefine::REFRESH_EVERYDAY_TASK, MsgNameDefine::REFRESH_ACHIEVEMENT_TASK,
                                         MsgNameDefine::HIDE_EVERYDAY_TASKDOT, MsgNameDefine::HIDE_ACHIEVEMENT_TASKDOT};
}  // namespace

void DialogTask::OnInitFront() {
  DialogBase::OnInitFront();
  SetGameDefaults(DialogName::DialogTask);
  SetMaskStyle(DialogMaskSytle::Open);  // closed by a tap on the mask
}

void DialogTask::OnInitSkinFront() { SetMainSkinPath(DialogSkinPath(DialogName::DialogTask)); }

void DialogTask::OnInit(const MsgArgs& args) {
  DialogBase::OnInit(args);
  engine::Node* root = node();
  list = engine::Handle<engine::RecyclingListView>(ComponentEx::SeachTrs<engine::RecyclingListView>(root, "Rows"));
  if (engine::RecyclingListView* rows = list.Get()) {
    const engine::Handle<DialogTask> self(this);
    rows->Setup(
        [self]() -> engine::Node* {
          DialogTask* dialog = self.Get();
          return dialog ? dialog->MakeRow() : nullptr;
        },
        [self](engine::Node& row, int index) {
          DialogTask* dialog = self.Get();
          auto* item = row.GetComponent<TaskItem>();
          if (dialog && item && index >= 0 && static_cast<size_t>(index) < dialog->shown.size())
            item->InitData(dialog->shown[static_cast<size_t>(index)]);
        });
  }
  dailyTab = ComponentEx::SeachTrs(root, "EveryDayTask");
  achievementTab = ComponentEx::SeachTrs(root, "AchievementTask");
  if (engine::Node* tab = dailyTab.Get()) dailyDot = tab->Find("EveryDayTaskBG/redDot");
  if (engine::Node* tab = achievementTab.Get()) achievementDot = tab->Find("AchievementTaskBG/redDot");
  for (auto* dot : {dailyDot.Get(), achievementDot.Get()})
    if (dot) dot->SetActive(false);
  for (const char* name : kTaskMessages) CancelLogicMsg(name);
  RegisterMsg(MsgNameDefine::REFRESH_EVERYDAY_TASK, MsgCallback([this](const MsgArgs&) { if (isSelectEveryDayTask) Reload(); }));
  RegisterMsg(MsgNameDefine::REFRESH_ACHIEVEMENT_TASK, MsgCallback([this](const MsgArgs&) { if (!isSelectEveryDayTask) Reload(); }));
  RegisterMsg(MsgNameDefine::HIDE_EVERYDAY_TASKDOT, MsgCallback([this](const MsgArgs&) { if (auto* d = dailyDot.Get()) d->SetActive(false); }));
  RegisterMsg(MsgNameDefine::HIDE_ACHIEVEMENT_TASKDOT,
              MsgCallback([this](const MsgArgs&) { if (auto* d = achievementDot.Get()) d->SetActive(false); }));
  const int32_t percent = DataManager::Instance()->GetConfig().renwu_inter;
  if (AdManager::InterstitialChance(percent)) AdManager::Instance()->showInterPicAd([] {}, RewardLocation::Achievement);
  isSelectEveryDayTask = true;
  Rows(false);  // the achievements' red dot
  ToggleTask();
  Reload();
}

void DialogTask::OnDestroy() {
  for (const char* name : kTaskMessages) CancelLogicMsg(name);
  DialogBase::OnDestroy();
}

std::vector<TaskData> DialogTask::Rows(bool daily) {
  auto* tasks = TaskManager::Instance();
  std::vector<TaskData> list;
  const int count = daily ? TaskManager::kDailyCount : TaskManager::kAchievementCount;
  for (int id = 0; id < count; ++id) {
    TaskData t = daily ? tasks->GetEveryDayTaskInfo(id) : tasks->GetAchievementTaskInfo(id);
    t.status = daily ? tasks->DailyStatus(t) : tasks->AchievementStatus(t);
    // A plainly claimable row lights its tab's dot (the two special daily rows do not).
    const bool plainDone = daily ? (t.currentValue >= t.maxValue && t.status == TaskStatus::done) : t.status == TaskStatus::done;
    if (plainDone)
      if (engine::Node* dot = (daily ? dailyDot : achievementDot).Get()) dot->SetActive(true);
    list.push_back(t);
  }
  std::stable_partition(list.begin(), list.end(), [](const TaskData& t) { return t.status != TaskStatus::complete; });
  return list;
}

void DialogTask::Reload() {
  shown = Rows(isSelectEveryDayTask);
  if (engine::RecyclingListView* rows = list.Get()) rows->SetItemCount(static_cast<int>(shown.size()));
}

engine::Node* DialogTask::MakeRow() {
  engine::Node* row = ResourceMgr::GetInstance()->CreateObject(kRowPath, false);
  if (!row) return nullptr;
  auto* item = row->AddComponent<TaskItem>();
  item->FindViews();
  // The row's button claims whichever task the row shows now.
  const engine::Handle<DialogTask> self(this);
  const engine::Handle<TaskItem> itemHandle(item);
  if (engine::Button* button = item->mBtnGetReward.Get())
    button->onClick.AddListener([self, itemHandle] {
      DialogTask* dialog = self.Get();
      TaskItem* shownItem = itemHandle.Get();
      if (dialog && shownItem && shownItem->GetReward()) dialog->Reload();
    });
  return row;
}

void DialogTask::GetReward(size_t index) {
  engine::RecyclingListView* rows = list.Get();
  engine::Node* row = rows ? rows->RowAt(static_cast<int>(index)) : nullptr;
  TaskItem* item = row ? row->GetComponent<TaskItem>() : nullptr;
  if (item && item->GetReward()) Reload();
}

void DialogTask::SelectEveryDayTask() {
  isSelectEveryDayTask = true;
  ToggleTask();
  Reload();
  if (engine::RecyclingListView* rows = list.Get()) rows->ScrollToTop();
}

void DialogTask::SelectAchievementTask() {
  isSelectEveryDayTask = false;
  ToggleTask();
  Reload();
  if (engine::RecyclingListView* rows = list.Get()) rows->ScrollToTop();
}

void DialogTask::ToggleTask() {
  auto style = [](engine::Node* tab, bool selected) {
    if (!tab) return;
    if (auto* image = tab->GetComponent<engine::Image>())
      image->SetSprite(ResourceMgr::GetInstance()->Load<engine::Sprite>(selected ? kSelected : kUnchecked));
    tab->rect().sizeDelta = {selected ? 295.0f : 213.0f, 97};
  };
  style(dailyTab.Get(), isSelectEveryDayTask);
  style(achievementTab.Get(), !isSelectEveryDayTask);
}

void DialogTask::taskZuobi() {
  auto* data = DataManager::Instance();
  data->SetTodayCustomerCount(100);
  data->SetTodayTotalRevenue(30000);
  data->SetTodayCollectCount(15);
  data->SetFattyCount(3);
  Reload();
}

void DialogTask::OnClick(engine::Node* clicked) {
  DialogBase::OnClick(clicked);
  if (!clicked) return;
  const std::string& name = clicked->name();
  if (name == "Btn_Close") {
    Close();
  } else if (name == "Btn_EveryDayTask") {
    SoundManager::Instance()->PlaySounds(kClickSound);
    SelectEveryDayTask();
  } else if (name == "Btn_AchievementTask") {
    SoundManager::Instance()->PlaySounds(kClickSound);
    SelectAchievementTask();
  }
}
