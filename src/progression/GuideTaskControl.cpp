/*
 * Shows the current guide task and makes its button either a claim or a shortcut. Awake finds the
 * nodes, connects the buttons and registers for the refresh message. InitTask reads the task from
 * TaskManager, paints it and sets btnType, which OnTaskButton uses to choose between claiming and
 * navigating. NavigationOf maps a task to a dialog with its argument, and Navigate opens it.
 * Sliding the panel is independent of the task and uses the icon's interactable flag as its lock.
 */
#include "progression/GuideTaskControl.h"

#include <fmt/format.h>

#include "analytics/DotManager.h"
#include "data/AdornmentTableMgr.h"
#include "data/DishesTableMgr.h"
#include "data/ReceptionTableMgr.h"
#include "data/ShopTableMgr.h"
#include "data/StaffTableMgr.h"
#include "data/TaskTable.h"
#include "data/records/DataManager.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "framework/MsgNameDefine.h"
#include "framework/SoundManager.h"
#include "framework/ViewBase.h"
#include "progression/TaskManager.h"
#include "screens/MainDialogs.h"
#include "screens/ScreenSpace.h"
#include "street/AIMgr.h"

namespace {

// A missing root, path or component gives an empty handle, so the code using these handles tests
// them first and a skin lacking a part still works.
template <typename T>
engine::Handle<T> ComponentAt(engine::Node* root, const char* path) {
  engine::Node* n = root ? root->Find(path) : nullptr;
  return engine::Handle<T>(n ? n->GetComponent<T>() : nullptr);
}

void SetSprite(engine::Image* image, const char* path) {
  if (image) image->SetSprite(engine::Sprite::Load(path));
}

}  // namespace

void GuideTaskControl::Awake() {
  engine::Node* root = node();
  mTaskInfo = engine::Handle<engine::Node>(root->Find("TaskInfoMask/TaskInfo"));
  // The panel's texts and button are looked up relative to this node, the icon's parts relative to
  // the root.
  engine::Node* panel = mTaskInfo.Get();
  mTaskName = ComponentAt<engine::Text>(panel, "TaskName");
  mTaskProgress = ComponentAt<engine::Text>(panel, "TaskProgress");
  mTaskButton = ComponentAt<engine::Button>(panel, "TaskButton");
  mTaskButtonText = ComponentAt<engine::Text>(panel, "TaskButton/TaskButtonText");
  mTaskIconBtn = ComponentAt<engine::Button>(root, "TaskIcon");
  mTaskStateIcon = ComponentAt<engine::Image>(root, "TaskIcon/TanH");
  mTaskRewardBG = engine::Handle<engine::Node>(root->Find("TaskIcon/rewardBG"));
  mTaskRewardText = ComponentAt<engine::Text>(root, "TaskIcon/rewardBG/rewardText");
  TipFly = engine::Handle<engine::Node>(root->Find("TipFly"));

  const engine::Handle<GuideTaskControl> self(this);
  if (engine::Button* button = mTaskButton.Get())
    button->onClick.AddListener([self] {
      if (GuideTaskControl* widget = self.Get()) {
        SoundManager::Instance()->PlaySounds(ViewBase::kClickSound);
        widget->OnTaskButton();
      }
    });
  if (engine::Button* icon = mTaskIconBtn.Get())
    icon->onClick.AddListener([self] {
      if (GuideTaskControl* widget = self.Get()) {
        SoundManager::Instance()->PlaySounds(ViewBase::kClickSound);
        widget->ToggleGuideTask();
      }
    });
  // Awake itself fills in no task; the texts stay as the skin has them until InitTask runs. The
  // callback holds a bare `this`, so OnDestroy must cancel it.
  RegisterMsg(MsgNameDefine::REFRESH_GUIDE_TASK, MsgCallback([this](const MsgArgs&) { InitTask(); }));
}

void GuideTaskControl::OnDestroy() { CancelLogicMsg(MsgNameDefine::REFRESH_GUIDE_TASK); }

void GuideTaskControl::InitTask() {
  auto* tasks = TaskManager::Instance();
  // A borrowed pointer to a table row, fetched anew on each call; null means no guide task is
  // left.
  CurrGuiTask = tasks->CurrentGuideTask();
  if (!CurrGuiTask) {
    node()->SetActive(false);  // the whole chain is done
    return;
  }
  const TaskTable& row = *CurrGuiTask;
  if (engine::Text* reward = mTaskRewardText.Get()) reward->text = "+" + std::to_string(row.Reward);
  const int32_t value = tasks->GuideProgress(row);
  const std::string progress = fmt::format("{}/{}", value, row.TargetValue);
  if (engine::Text* text = mTaskProgress.Get()) text->text = progress;
  if (engine::Text* text = mTaskName.Get()) text->text = row.Desc + " " + progress;
  // Reaching the target is enough: 4/5 still navigates, 5/5 can be claimed.
  btnType = value < row.TargetValue ? GuideTaskBtnType::go : GuideTaskBtnType::complete;
  const bool go = btnType == GuideTaskBtnType::go;
  if (engine::Button* button = mTaskButton.Get()) SetSprite(button->node()->GetComponent<engine::Image>(), go ? kGoSprite : kClaimSprite);
  if (engine::Text* label = mTaskButtonText.Get()) label->text = go ? "前往" : "领取";
  SetSprite(mTaskStateIcon.Get(), go ? kGoIcon : kClaimIcon);
}

void GuideTaskControl::OnTaskButton() {
  // Read again before acting, so the choice rests on the current progress and not on what was last
  // painted. This may also find the chain finished and hide the widget.
  InitTask();
  if (!CurrGuiTask) return;
  if (btnType == GuideTaskBtnType::complete) {
    // The gold flies from the widget; the floating amount starts at TipFly.
    engine::Node* fly = TipFly.Get();
    // Without a TipFly node the floating amount starts at the widget as well.
    TaskManager::Instance()->ClaimGuideTask(ScreenSpace::UiToWorld(node()), ScreenSpace::UiToWorld(fly ? fly : node()));
    // Moves the display on to the task that is current after the claim, or hides the widget if
    // there is none.
    InitTask();
    return;
  }
  // Reported for the shortcut alone; a claim has returned above.
  DotManager::Properties properties = DotManager::Properties::object();
  properties["mainTask_id"] = CurrGuiTask->Id;
  DotManager::Instance()->sendEvent("mainTask_goup", DottingType::Tga, properties);
  Navigate(*CurrGuiTask);
}

// Unlocking and upgrading share a dialog, and the argument is the table row of the target at the
// level taken from the player's list. Task types without a case return the default, whose dialog
// is None.
GuideTaskControl::Navigation GuideTaskControl::NavigationOf(const TaskTable& row) {
  auto* data = DataManager::Instance();
  const int target = row.Target;
  switch (row.Type) {
    case TaskTable::TASK_SHOP_UNLOCK:
    case TaskTable::TASK_SHOP_UPGRADE:
      return {DialogName::DialogAdornmentUp,
              MsgArgs{ShopTableMgr::Instance()->FindByTypeAndLevel(target, TaskManager::LevelOrFirst(data->ShopList(), target))}};
    case TaskTable::TASK_ADORNMENT_UNLOCK:
    case TaskTable::TASK_ADORNMENT_UPGRADE:
      return {DialogName::DialogAdornmentUp,
              MsgArgs{AdornmentTableMgr::Instance()->FindByTypeAndLevel(
                  target, TaskManager::LevelOrFirst(data->AdornmentList(), target))}};
    case TaskTable::TASK_RECEPTION_UPGRADE:
      // The reception is found by its level alone, so the task's target plays no part.
      return {DialogName::DialogAdornmentUp, MsgArgs{ReceptionTableMgr::Instance()->FindByLevel(data->ReceptionLevel())}};
    case TaskTable::TASK_DISHES_UNLOCK:
    case TaskTable::TASK_DISHES_UPGRADE:
      return {DialogName::DialogDishes,
              MsgArgs{DishesTableMgr::Instance()->FindByTypeAndLevel(target, TaskManager::LevelOrFirst(data->DishesList(), target))}};
    case TaskTable::TASK_STAFF_UPGRADE:
      return {DialogName::DialogStaff,
              MsgArgs{StaffTableMgr::Instance()->FindByTypeAndLevel(target, TaskManager::LevelOrFirst(data->StaffList(), target))}};
    case TaskTable::TASK_COLLECT: return {DialogName::DialogSolicitCustomer, {}};
    case TaskTable::TASK_AUTO: return {DialogName::DialogAutoService, {}};
    case TaskTable::TASK_DOUBLE: return {DialogName::DialogRevenueDouble, {}};
    default: return {};
  }
}

void GuideTaskControl::Navigate(const TaskTable& row) {
  // Handled ahead of the lookup because this type leads to the street and not to a dialog of its
  // own.
  if (row.Type == TaskTable::TASK_CUSTOMER_FAT) {
    AIMgr::Instance()->AutoSpecical();  // opens the dialogs of the special customers on the street
    return;
  }
  const Navigation to = NavigationOf(row);
  // A task without a dialog ends here, and the tap has no further effect.
  if (to.dialog != DialogName::None) MainDialogs::Open(to.dialog, to.args);
}

void GuideTaskControl::ToggleGuideTask() {
  engine::Node* panel = mTaskInfo.Get();
  engine::Button* icon = mTaskIconBtn.Get();
  // The icon is disabled when a slide starts and enabled when it completes, so a tap in between
  // cannot start a second tween against the first.
  if (!panel || (icon && !icon->interactable)) return;  // still sliding
  engine::Node* strip = panel->parent();
  if (icon) icon->interactable = false;
  // Flipped at the start, so during the slide it already tells where the panel is heading.
  isShow = !isShow;
  const engine::Handle<GuideTaskControl> self(this);
  const engine::Handle<engine::Node> stripHandle(strip);
  auto& tweens = engine::Engine::Current().tweens();
  if (!isShow) {
    if (engine::Node* badge = mTaskRewardBG.Get()) badge->SetActive(false);
    // Moves x from -348 to -715 and keeps y. The strip is the panel's parent, so it is switched
    // off on completion; doing it earlier would hide the panel before it had slid out.
    tweens.MoveAnchored(panel, {kHiddenX, panel->rect().anchoredPosition.y}, kSlideSeconds).OnComplete([self, stripHandle] {
      if (engine::Node* s = stripHandle.Get()) s->SetActive(false);
      if (GuideTaskControl* widget = self.Get())
        if (engine::Button* b = widget->mTaskIconBtn.Get()) b->interactable = true;
    });
    return;
  }
  // Switched on before the tween, or the panel would slide in unseen under an inactive parent.
  if (strip) strip->SetActive(true);
  if (engine::Node* badge = mTaskRewardBG.Get()) badge->SetActive(true);
  tweens.MoveAnchored(panel, {kShownX, panel->rect().anchoredPosition.y}, kSlideSeconds).OnComplete([self] {
    if (GuideTaskControl* widget = self.Get())
      if (engine::Button* b = widget->mTaskIconBtn.Get()) b->interactable = true;
  });
}
