// The guide-task widget as the main panel's skin builds it: what the panel, its button and the
// icon show for a task in progress and a task met, the claim through the button, the slide of
// the panel behind the icon and back, and where the go state of each kind of task leads.

#include <gtest/gtest.h>

#include "data/AdornmentTableMgr.h"
#include "data/DishesTableMgr.h"
#include "data/ReceptionTableMgr.h"
#include "data/ShopTableMgr.h"
#include "data/StaffTableMgr.h"
#include "data/TaskTableMgr.h"
#include "framework/MsgDispatcher.h"
#include "framework/ResourceMgr.h"
#include "progression/GuideTaskControl.h"
#include "progression/TaskManager.h"
#include "records/RecordsFixture.h"

namespace {

// The gold a claim sends to the main panel, with where it flies from and where its amount floats.
class GoldMessages : public IMsgReceiver {
 public:
  // REFRESH_REVENUE carries the start position in a[0] and the amount in a[1]; one handler stores
  // both, so gold and flyFrom stay the same length. MSG_UP_REVENUE fills textAt on its own.
  GoldMessages() {
    MsgDispatcher::RegisterMsg(this, "REFRESH_REVENUE", MsgCallback([this](const MsgArgs& a) {
                                 gold.push_back(a[1].As<int32_t>());
                                 flyFrom.push_back(a[0].As<base::Vec3>());
                               }));
    MsgDispatcher::RegisterMsg(this, "MSG_UP_REVENUE",
                               MsgCallback([this](const MsgArgs& a) { textAt.push_back(a[0].As<base::Vec3>()); }));
  }
  std::vector<int32_t> gold;
  std::vector<base::Vec3> flyFrom, textAt;
};

class GuideTaskWidgetTest : public clienttest::RecordsFixture {
 protected:
  // The base set-up goes first, because the singletons, the skin and the engine are all used right
  // after it. The component is added before the receiver, so messages holds only what the test
  // itself causes.
  void SetUp() override {
    RecordsFixture::SetUp();
    data = DataManager::Instance();
    // The widget on the main panel's own skin.
    panel = ResourceMgr::GetInstance()->CreateObject("UI/Panel/PanelMain", false);
    ASSERT_NE(panel, nullptr);
    widget = panel->Find("GuideTask");
    ASSERT_NE(widget, nullptr);
    control = widget->AddComponent<GuideTaskControl>();
    messages = std::make_unique<GoldMessages>();
  }
  void TearDown() override {
    // The receiver is destroyed while the fixture's world still stands, the reverse of the order
    // in SetUp.
    messages.reset();
    RecordsFixture::TearDown();
  }
  // The first row of the chain of this kind, made the current task.
  const TaskTable& StepTo(int type) {
    for (const TaskTable& row : TaskTableMgr::Instance()->GetList())
      if (row.Type == type) {
        data->SetTaskStep(row.Id);
        return row;
      }
    ADD_FAILURE() << "no guide task of type " << type;
    return TaskTableMgr::Instance()->GetList().front();
  }
  // A missing image or sprite gives an empty string, so a comparison with a sprite path fails
  // instead of dereferencing null.
  std::string Sprite(const engine::Image* image) const { return image && image->sprite ? image->sprite->resourcePath : ""; }
  // Runs whole fixed steps until the given time is covered, so the simulated time is never shorter
  // than asked, apart from floating-point rounding.
  void Play(double seconds) {
    for (double t = 0; t < seconds; t += engine::Engine::kFixedStep) engine->Step();
  }

  DataManager* data = nullptr;
  engine::Node* panel = nullptr;
  engine::Node* widget = nullptr;
  GuideTaskControl* control = nullptr;
  std::unique_ptr<GoldMessages> messages;
};

TEST_F(GuideTaskWidgetTest, ATaskInProgressLeadsOnAndAMetTaskIsClaimedThroughThePanelButton) {
  const TaskTable& row = StepTo(TaskTable::TASK_STREET_UPGRADE);
  // One short of the target is the nearest value that must still count as unfinished. With a
  // target of 3 the level is 2 and the progress text is 2/3.
  data->SetStreetLevel(row.TargetValue - 1);
  control->InitTask();
  const std::string progress = std::to_string(row.TargetValue - 1) + "/" + std::to_string(row.TargetValue);
  EXPECT_EQ(control->mTaskName->text, row.Desc + " " + progress);
  EXPECT_EQ(control->mTaskProgress->text, progress);
  EXPECT_EQ(control->mTaskRewardText->text, "+" + std::to_string(row.Reward));
  EXPECT_EQ(control->btnType, GuideTaskBtnType::go);
  EXPECT_EQ(control->mTaskButtonText->text, "前往");
  EXPECT_EQ(Sprite(control->mTaskButton->node()->GetComponent<engine::Image>()), GuideTaskControl::kGoSprite);
  EXPECT_EQ(Sprite(control->mTaskStateIcon.Get()), GuideTaskControl::kGoIcon);
  control->mTaskButton->Click();  // the street level has no dialog to lead to
  EXPECT_TRUE(messages->gold.empty()) << "a task in progress pays nothing";
  // The step must not move either, or the click would have skipped a task without paying for it.
  EXPECT_EQ(data->TaskStep(), row.Id);

  // The target met: the button claims; the gold flies from the widget, its amount floats from TipFly.
  data->SetStreetLevel(row.TargetValue);
  // The widget is refreshed by hand here, since the level was set directly on the records.
  control->InitTask();
  EXPECT_EQ(control->btnType, GuideTaskBtnType::complete);
  EXPECT_EQ(control->mTaskButtonText->text, "领取");
  EXPECT_EQ(Sprite(control->mTaskButton->node()->GetComponent<engine::Image>()), GuideTaskControl::kClaimSprite);
  EXPECT_EQ(Sprite(control->mTaskStateIcon.Get()), GuideTaskControl::kClaimIcon);
  control->mTaskButton->Click();
  // Comparing the whole list proves that one click pays exactly once, and it makes flyFrom[0]
  // below a valid access.
  ASSERT_EQ(messages->gold, std::vector<int32_t>{row.Reward});
  ASSERT_EQ(messages->textAt.size(), 1u);
  EXPECT_FALSE(messages->flyFrom[0] == messages->textAt[0]) << "the amount starts at TipFly, not at the widget";
  EXPECT_EQ(data->TaskStep(), row.Id + 1);
  // Asked again after the claim, because row still refers to the task just paid.
  const TaskTable* next = TaskManager::Instance()->CurrentGuideTask();
  ASSERT_NE(next, nullptr);
  // With position 0, rfind tests only for a prefix: the name is the description followed by the
  // progress, which is not of interest here.
  EXPECT_EQ(control->mTaskName->text.rfind(next->Desc, 0), 0u) << "the next task is shown at once";
}

TEST_F(GuideTaskWidgetTest, TheWidgetHidesOnceTheChainIsDone) {
  // One past the row count is the first step that has no row, so there is no current task to show.
  data->SetTaskStep(TaskTableMgr::Instance()->TableCount() + 1);
  control->InitTask();
  EXPECT_FALSE(widget->activeSelf());
}

TEST_F(GuideTaskWidgetTest, TheIconSlidesThePanelOutAndBackAndTakesNoTapWhileItMoves) {
  StepTo(TaskTable::TASK_STREET_UPGRADE);
  control->InitTask();
  engine::Node* info = control->mTaskInfo.Get();
  ASSERT_NE(info, nullptr);
  // The parent is kept as well because it is the node that gets switched off when hidden, while
  // the position that slides belongs to info.
  engine::Node* strip = info->parent();
  engine::Button* icon = control->mTaskIconBtn.Get();
  ASSERT_NE(icon, nullptr);
  EXPECT_FLOAT_EQ(info->rect().anchoredPosition.x, GuideTaskControl::kShownX);

  icon->Click();
  EXPECT_FALSE(control->isShow);
  // The button is locked and the reward background hidden at the click itself, before any step has
  // run.
  EXPECT_FALSE(icon->interactable);
  EXPECT_FALSE(control->mTaskRewardBG->activeSelf());
  // Stops part-way through the slide. The second click must leave isShow false; had it been taken,
  // the panel would have turned back.
  Play(0.25);
  icon->Click();  // mid-slide: ignored
  EXPECT_FALSE(control->isShow);
  // Together with the 0.25 s above this makes 0.6 s, enough for the slide to end, after which the
  // strip is switched off and the button accepts taps again.
  Play(0.35);
  EXPECT_FLOAT_EQ(info->rect().anchoredPosition.x, GuideTaskControl::kHiddenX);
  EXPECT_FALSE(strip->activeSelf());
  EXPECT_TRUE(icon->interactable);

  icon->Click();
  // On the way back the strip is switched on at the click, not at the end, since the slide would
  // otherwise be invisible.
  EXPECT_TRUE(strip->activeSelf());
  EXPECT_TRUE(control->mTaskRewardBG->activeSelf());
  Play(0.6);
  EXPECT_TRUE(control->isShow);
  EXPECT_FLOAT_EQ(info->rect().anchoredPosition.x, GuideTaskControl::kShownX);
  EXPECT_TRUE(icon->interactable);
}

TEST_F(GuideTaskWidgetTest, EachKindOfTaskLeadsToItsDialogWithItsTableRow) {
  struct Case {
    int type;
    DialogName dialog;
  };
  const Case cases[] = {
      {TaskTable::TASK_SHOP_UNLOCK, DialogName::DialogAdornmentUp},   {TaskTable::TASK_SHOP_UPGRADE, DialogName::DialogAdornmentUp},
      {TaskTable::TASK_ADORNMENT_UNLOCK, DialogName::DialogAdornmentUp},
      {TaskTable::TASK_ADORNMENT_UPGRADE, DialogName::DialogAdornmentUp},
      {TaskTable::TASK_RECEPTION_UPGRADE, DialogName::DialogAdornmentUp}, {TaskTable::TASK_DISHES_UNLOCK, DialogName::DialogDishes},
      {TaskTable::TASK_DISHES_UPGRADE, DialogName::DialogDishes},     {TaskTable::TASK_STAFF_UPGRADE, DialogName::DialogStaff},
      {TaskTable::TASK_COLLECT, DialogName::DialogSolicitCustomer},   {TaskTable::TASK_AUTO, DialogName::DialogAutoService},
      {TaskTable::TASK_DOUBLE, DialogName::DialogRevenueDouble},      {TaskTable::TASK_STREET_UPGRADE, DialogName::None},
  };
  // The rows are built by hand with only Type and Target set, so this covers kinds that the
  // shipped chain may not contain. Target 2 names the second stall, adornment, dish or staff
  // member, for which the expected row is level 1 on fresh records.
  for (const Case& c : cases) {
    TaskTable row;
    row.Type = c.type;
    row.Target = 2;
    const GuideTaskControl::Navigation to = GuideTaskControl::NavigationOf(row);
    EXPECT_EQ(to.dialog, c.dialog) << "type " << c.type;
    switch (c.type) {
      case TaskTable::TASK_SHOP_UNLOCK:
      case TaskTable::TASK_SHOP_UPGRADE:
        // A locked stall leads to its level-1 row.
        ASSERT_EQ(to.args.size(), 1u);
        // Pointers are compared, so the argument has to be the table's own row and not a copy with
        // equal fields.
        EXPECT_EQ(to.args[0].As<const ShopTable*>(), ShopTableMgr::Instance()->FindByTypeAndLevel(2, 1));
        break;
      case TaskTable::TASK_ADORNMENT_UNLOCK:
      case TaskTable::TASK_ADORNMENT_UPGRADE:
        ASSERT_EQ(to.args.size(), 1u);
        EXPECT_EQ(to.args[0].As<const AdornmentTable*>(), AdornmentTableMgr::Instance()->FindByTypeAndLevel(2, 1));
        break;
      case TaskTable::TASK_RECEPTION_UPGRADE:
        ASSERT_EQ(to.args.size(), 1u);
        // Reception has a level but no type, so the expected row follows the player's current
        // level and not Target.
        EXPECT_EQ(to.args[0].As<const ReceptionTable*>(), ReceptionTableMgr::Instance()->FindByLevel(data->ReceptionLevel()));
        break;
      case TaskTable::TASK_DISHES_UNLOCK:
      case TaskTable::TASK_DISHES_UPGRADE:
        ASSERT_EQ(to.args.size(), 1u);
        EXPECT_EQ(to.args[0].As<const DishesTable*>(), DishesTableMgr::Instance()->FindByTypeAndLevel(2, 1));
        break;
      case TaskTable::TASK_STAFF_UPGRADE:
        ASSERT_EQ(to.args.size(), 1u);
        EXPECT_EQ(to.args[0].As<const StaffTable*>(), StaffTableMgr::Instance()->FindByTypeAndLevel(2, 1));
        break;
      // Collecting, automatic service, double revenue and the street level pass no row to a
      // dialog.
      default: EXPECT_EQ(to.args.size(), 0u) << "type " << c.type;
    }
  }
  // An unlocked stall leads to the row of its level.
  std::vector<int32_t> shops = data->ShopList();
  ASSERT_GE(shops.size(), 2u);
  // The list is indexed by stall type minus one: index 1 is stall 2, now at level 3, so the lookup
  // must use type 2 and level 3.
  shops[1] = 3;
  data->SetShopList(shops);
  TaskTable upgrade;
  upgrade.Type = TaskTable::TASK_SHOP_UPGRADE;
  upgrade.Target = 2;
  EXPECT_EQ(GuideTaskControl::NavigationOf(upgrade).args[0].As<const ShopTable*>(), ShopTableMgr::Instance()->FindByTypeAndLevel(2, 3));
}

}  // namespace
