/*
 * Runs the task panel with its two tabs, daily tasks and achievements, which share one recycling
 * list. Load evaluates a tab's tasks and lights its red dot, Reload stores the result for the
 * selected tab and sets the list's length, and the list asks MakeRow for rows and fills them from
 * Shown. Refresh messages, tab changes and claimed rewards lead back to Reload. Start must find
 * the nodes before anything is loaded.
 */
#include "progression/TaskControl.h"

#include <algorithm>

#include "data/records/DataManager.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "framework/ComponentEx.h"
#include "framework/MsgNameDefine.h"
#include "framework/ResourceMgr.h"
#include "progression/TaskItem.h"
#include "progression/TaskManager.h"

namespace {
constexpr const char* kTaskMessages[] = {MsgNameDefine::REFRESH_EVERYDAY_TASK, MsgNameDefine::REFRESH_ACHIEVEMENT_TASK,
                                         MsgNameDefine::HIDE_EVERYDAY_TASKDOT, MsgNameDefine::HIDE_ACHIEVEMENT_TASKDOT};
}  // namespace

void TaskControl::Awake() {
  // Earlier registrations are dropped first, so running Awake again does not leave two callbacks
  // for one message.
  for (const char* name : kTaskMessages) CancelLogicMsg(name);
  RegisterMsg(MsgNameDefine::REFRESH_EVERYDAY_TASK, MsgCallback([this](const MsgArgs&) {
                // Loaded even when the other tab is showing, because Load is what lights this
                // tab's dot.
                EveryDayTasks = Load(true);
                if (isSelectEveryDayTask) Reload();
              }));
  RegisterMsg(MsgNameDefine::REFRESH_ACHIEVEMENT_TASK, MsgCallback([this](const MsgArgs&) {
                AchievementTasks = Load(false);
                if (!isSelectEveryDayTask) Reload();
              }));
  RegisterMsg(MsgNameDefine::HIDE_EVERYDAY_TASKDOT, MsgCallback([this](const MsgArgs&) {
                if (engine::Node* dot = EveryDayRedDot.Get()) dot->SetActive(false);
              }));
  RegisterMsg(MsgNameDefine::HIDE_ACHIEVEMENT_TASKDOT, MsgCallback([this](const MsgArgs&) {
                if (engine::Node* dot = AchievementRedDot.Get()) dot->SetActive(false);
              }));
}

void TaskControl::OnDestroy() {
  // The callbacks capture a bare this, so they must be cancelled before the object goes away.
  for (const char* name : kTaskMessages) CancelLogicMsg(name);
}

void TaskControl::Start() {
  if (started_) return;
  started_ = true;
  // Has to come before Load: FindNodes resolves the dots and switches them off, and Load then
  // lights those that are needed. The other way round, the dots would be missing or put out again.
  FindNodes();
  isSelectEveryDayTask = true;
  // The achievements are evaluated for their tab's red dot only; their rows fill on selection.
  AchievementTasks = Load(false);
  ToggleTask();
  Reload();
}

void TaskControl::FindNodes() {
  engine::Node* panel = node();
  EveryDayTask = panel->Find("BG/EveryDayTask");
  AchievementTask = panel->Find("BG/AchievementTask");
  EveryDayTaskBG = panel->Find("BG/EveryDayTask/EveryDayTaskBG");
  AchievementTaskBG = panel->Find("BG/AchievementTask/AchievementTaskBG");
  EveryDayRedDot = panel->Find("BG/EveryDayTask/EveryDayTaskBG/redDot");
  AchievementRedDot = panel->Find("BG/AchievementTask/AchievementTaskBG/redDot");
  for (engine::Node* dot : {EveryDayRedDot.Get(), AchievementRedDot.Get()})
    if (dot) dot->SetActive(false);
  if (engine::Node* shortcut = panel->Find("BG/zuobi")) {
    zuobi = shortcut->GetComponent<engine::Button>();
    if (!zuobi) zuobi = shortcut->AddComponent<engine::Button>();
    // Handles are captured here and in the list callbacks, so a call after the panel is destroyed
    // finds nothing and returns.
    const engine::Handle<TaskControl> self(this);
    zuobi->onClick.AddListener([self] {
      if (TaskControl* control = self.Get()) control->taskZuobi();
    });
  }
  list = engine::Handle<engine::RecyclingListView>(ComponentEx::SeachTrs<engine::RecyclingListView>(panel, "Rows"));
  if (engine::RecyclingListView* rows = list.Get()) {
    const engine::Handle<TaskControl> self(this);
    rows->Setup(
        [self]() -> engine::Node* {
          TaskControl* control = self.Get();
          return control ? control->MakeRow() : nullptr;
        },
        [self](engine::Node& row, int index) {
          TaskControl* control = self.Get();
          auto* item = row.GetComponent<TaskItem>();
          if (!control || !item || index < 0) return;
          // Read when a row is filled, not when it is made, so the same rows serve both tabs.
          const std::vector<TaskData>& shown = control->Shown();
          if (static_cast<size_t>(index) < shown.size()) item->InitData(shown[static_cast<size_t>(index)]);
        });
  }
}

// Builds a fresh list for one tab without storing it; the caller assigns the result. Its only side
// effect here is switching a dot on.
std::vector<TaskData> TaskControl::Load(bool daily) {
  auto* tasks = TaskManager::Instance();
  std::vector<TaskData> rows;
  const int count = daily ? TaskManager::kDailyCount : TaskManager::kAchievementCount;
  for (int id = 0; id < count; ++id) {
    TaskData t = daily ? tasks->GetEveryDayTaskInfo(id) : tasks->GetAchievementTaskInfo(id);
    // Replaces the status in the fetched copy with the computed one, which the dot check and the
    // sorting below depend on.
    t.status = daily ? tasks->DailyStatus(t) : tasks->AchievementStatus(t);
    // A plainly claimable row lights its tab's dot (the two special daily rows do not); loading
    // never puts a dot out.
    const bool plainDone = daily ? (t.currentValue >= t.maxValue && t.status == TaskStatus::done) : t.status == TaskStatus::done;
    if (plainDone)
      if (engine::Node* dot = (daily ? EveryDayRedDot : AchievementRedDot).Get()) dot->SetActive(true);
    rows.push_back(t);
  }
  // Completed tasks sink to the end and both groups keep their id order: if only task 0 of 0, 1, 2
  // is complete, the result is 1, 2, 0.
  std::stable_partition(rows.begin(), rows.end(), [](const TaskData& t) { return t.status != TaskStatus::complete; });
  return rows;
}

// Evaluates only the selected tab again. The new rows are stored before the list gets its count,
// so the rows it fills read current data.
void TaskControl::Reload() {
  (isSelectEveryDayTask ? EveryDayTasks : AchievementTasks) = Load(isSelectEveryDayTask);
  if (engine::RecyclingListView* rows = list.Get()) rows->SetItemCount(static_cast<int>(Shown().size()));
}

engine::Node* TaskControl::MakeRow() {
  engine::Node* row = ResourceMgr::GetInstance()->CreateObject(kRowPath, false);
  if (!row) return nullptr;
  auto* item = row->AddComponent<TaskItem>();
  // Must run before mBtnGetReward is read, as the button handle comes from this lookup.
  item->FindViews();
  // The row's button claims whichever task the row shows now.
  const engine::Handle<TaskControl> self(this);
  const engine::Handle<TaskItem> itemHandle(item);
  if (engine::Button* button = item->mBtnGetReward.Get())
    button->onClick.AddListener([self, itemHandle] {
      TaskControl* control = self.Get();
      TaskItem* shownItem = itemHandle.Get();
      // The list is loaded again only when the claim succeeded, which moves a task that became
      // complete to the end.
      if (control && shownItem && shownItem->GetReward()) control->Reload();
    });
  return row;
}

// The index is a position in the sorted list, not a task id. Nothing happens if the list has no
// row for that position.
void TaskControl::GetReward(size_t index) {
  engine::RecyclingListView* rows = list.Get();
  engine::Node* row = rows ? rows->RowAt(static_cast<int>(index)) : nullptr;
  TaskItem* item = row ? row->GetComponent<TaskItem>() : nullptr;
  if (item && item->GetReward()) Reload();
}

void TaskControl::SelectEveryDayTask() {
  isSelectEveryDayTask = true;
  // ToggleTask and Reload both read the flag, so it is set first; scrolling comes last, once the
  // list has its new length.
  ToggleTask();
  Reload();
  if (engine::RecyclingListView* rows = list.Get()) rows->ScrollToTop();
}

void TaskControl::SelectAchievementTask() {
  isSelectEveryDayTask = false;
  ToggleTask();
  Reload();
  if (engine::RecyclingListView* rows = list.Get()) rows->ScrollToTop();
}

// Styles both tabs from the flag. Picture and height change at once, while the width is animated.
void TaskControl::ToggleTask() {
  auto style = [](engine::Node* tab, bool selected) {
    if (!tab) return;
    if (auto* image = tab->GetComponent<engine::Image>())
      image->SetSprite(ResourceMgr::GetInstance()->Load<engine::Sprite>(selected ? kSelectedSprite : kUncheckedSprite));
    const float width = selected ? kSelectedWidth : kUncheckedWidth;
    tab->rect().sizeDelta.y = kTabHeight;
    const engine::Handle<engine::Node> target(tab);
    // The getter reads the tab's live width, and both functions tolerate the tab being destroyed
    // while the animation runs.
    engine::Engine::Current().tweens().Float(
        [target] {
          engine::Node* n = target.Get();
          return n ? n->rect().sizeDelta.x : 0.0f;
        },
        [target](float x) {
          if (engine::Node* n = target.Get()) n->rect().sizeDelta.x = x;
        },
        width, kTabResizeSeconds);
  };
  style(EveryDayTask.Get(), isSelectEveryDayTask);
  style(AchievementTask.Get(), !isSelectEveryDayTask);
}

// Writes fixed progress into the daily record, such as 100 customers and 15 collected, then loads
// the daily tasks so their rows and dot follow. The achievements are not loaded again here.
void TaskControl::taskZuobi() {
  auto* data = DataManager::Instance();
  data->SetTodayCustomerCount(100);
  data->SetTodayTotalRevenue(30000);
  data->SetTodayCollectCount(15);
  data->SetFattyCount(3);
  EveryDayTasks = Load(true);
  if (isSelectEveryDayTask) Reload();
}
