#include "progression/DialogTask.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "data/records/DataManager.h"
#include "engine/Button.h"
#include "framework/ComponentEx.h"
#include "framework/ResourceMgr.h"
#include "framework/SoundManager.h"
#include "progression/TaskManager.h"
#include "screens/ScreenSpace.h"

namespace {
constexpr const char* kSelected = "UI/Texture/Main/Task/SelectBG";
constexpr const char* kUnchecked = "UI/Texture/Main/Task/UncheckedBG";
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
  rowsRoot = ComponentEx::SeachTrs(root, "Rows");
  dailyTab = ComponentEx::SeachTrs(root, "EveryDayTask");
  achievementTab = ComponentEx::SeachTrs(root, "AchievementTask");
  if (engine::Node* tab = dailyTab.Get()) dailyDot = tab->Find("EveryDayTaskBG/redDot");
  if (engine::Node* tab = achievementTab.Get()) achievementDot = tab->Find("AchievementTaskBG/redDot");
  for (auto* dot : {dailyDot.Get(), achievementDot.Get()})
    if (dot) dot->SetActive(false);
  for (const char* name : {"REFRESH_EVERYDAY_TASK", "REFRESH_ACHIEVEMENT_TASK", "HIDE_EVERYDAY_TASKDOT", "HIDE_ACHIEVEMENT_TASKDOT"})
    CancelLogicMsg(name);
  RegisterMsg("REFRESH_EVERYDAY_TASK", MsgCallback([this](const MsgArgs&) { if (isSelectEveryDayTask) Reload(); }));
  RegisterMsg("REFRESH_ACHIEVEMENT_TASK", MsgCallback([this](const MsgArgs&) { if (!isSelectEveryDayTask) Reload(); }));
  RegisterMsg("HIDE_EVERYDAY_TASKDOT", MsgCallback([this](const MsgArgs&) { if (auto* d = dailyDot.Get()) d->SetActive(false); }));
  RegisterMsg("HIDE_ACHIEVEMENT_TASKDOT",
              MsgCallback([this](const MsgArgs&) { if (auto* d = achievementDot.Get()) d->SetActive(false); }));
  const int32_t percent = DataManager::Instance()->GetConfig().renwu_inter;
  if (AdManager::InterstitialChance(percent)) AdManager::Instance()->showInterPicAd([] {}, RewardLocation::Achievement);
  isSelectEveryDayTask = true;
  Rows(false);  // the achievements' red dot
  ToggleTask();
  Reload();
}

void DialogTask::OnDestroy() {
  for (const char* name : {"REFRESH_EVERYDAY_TASK", "REFRESH_ACHIEVEMENT_TASK", "HIDE_EVERYDAY_TASKDOT", "HIDE_ACHIEVEMENT_TASKDOT"})
    CancelLogicMsg(name);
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
  engine::Node* root = rowsRoot.Get();
  if (!root) return;
  // One row view per task: the template's first row is copied as needed.
  while (rows.size() < shown.size() && root->ChildCount() > 0) {
    engine::Node* row = rows.empty() ? root->Child(0) : root->AdoptChild(root->Child(0)->Clone());
    const size_t index = rows.size();
    rows.emplace_back(row);
    if (engine::Node* button = row->Find("BG/Btn_GetUpRed")) {
      auto* b = button->GetComponent<engine::Button>();
      if (!b) b = button->AddComponent<engine::Button>();
      const engine::Handle<DialogTask> self(this);
      b->onClick.AddListener([self, index] {
        if (DialogTask* dialog = self.Get()) dialog->GetReward(index);
      });
    }
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    if (engine::Node* row = rows[i].Get()) row->SetActive(i < shown.size());
    if (i < shown.size()) FillRow(i);
  }
}

void DialogTask::FillRow(size_t index) {
  engine::Node* row = rows[index].Get();
  if (!row) return;
  const TaskData& t = shown[index];
  row->rect().anchoredPosition = {0, (2.5f - static_cast<float>(index)) * kRowHeight};
  auto text = [row](const char* path) -> engine::Text* {
    engine::Node* n = row->Find(path);
    return n ? n->GetComponent<engine::Text>() : nullptr;
  };
  if (auto* name = text("BG/TaskTxt")) name->text = t.taskName;
  if (auto* reward = text("BG/Money/MoneyText")) reward->text = "+" + std::to_string(t.taskReward);
  if (auto* progress = text("BG/Slider/SliderText"))
    progress->text = std::to_string(std::min(t.currentValue, t.maxValue)) + "/" + std::to_string(t.maxValue);
  if (engine::Node* s = row->Find("BG/Slider"))
    if (auto* slider = s->GetComponent<engine::Slider>()) {
      slider->maxValue = 1;
      slider->SetValue(t.maxValue > 0 ? std::min(1.0f, static_cast<float>(t.currentValue) / static_cast<float>(t.maxValue)) : 0);
    }
  const char* sprite = t.status == TaskStatus::done ? "UI/Texture/Street/darwing"
                       : t.status == TaskStatus::complete ? "UI/Texture/Street/gary"
                                                           : "UI/Texture/Street/adding";
  if (engine::Node* b = row->Find("BG/Btn_GetUpRed"))
    if (auto* image = b->GetComponent<engine::Image>()) image->SetSprite(ResourceMgr::GetInstance()->Load<engine::Sprite>(sprite));
  if (auto* label = text("BG/Btn_GetUpRed/Btn_Text"))
    label->text = t.status == TaskStatus::complete ? "已领取" : t.status == TaskStatus::done ? "领取" : "未完成";
}

void DialogTask::GetReward(size_t index) {
  if (index >= shown.size()) return;
  const TaskData t = shown[index];
  if (t.status != TaskStatus::done) return;
  engine::Node* row = rows[index].Get();
  const base::Vec3 at = row ? ScreenSpace::UiToWorld(row) : base::Vec3();
  auto* tasks = TaskManager::Instance();
  if (t.taskType == TaskType::everyDayTask) tasks->ClaimDaily(t.taskID, at);
  else tasks->ClaimAchievement(t.taskID, at);
  Reload();
}

void DialogTask::SelectEveryDayTask() {
  isSelectEveryDayTask = true;
  ToggleTask();
  Reload();
}

void DialogTask::SelectAchievementTask() {
  isSelectEveryDayTask = false;
  ToggleTask();
  Reload();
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
