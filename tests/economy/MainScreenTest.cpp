// The main screen as a returning player sees it, drawn off-screen by the window's renderer:
// every tappable thing (the panel's buttons, the guide widget's button and icon, the order
// bubbles, money piles and hearts of a full street) is hit by the renderer's own hit test
// where it is drawn, so that a tap in the window reaches its handler; the queue stands clear
// of the panel; the task and sign-in lists are recycling lists tapped where they are drawn;
// a stall's speech stays inside its bubble. The frames are kept as screenshots.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "engine/Text.h"
#include "data/MessageTableMgr.h"
#include "engine/Image.h"
#include "engine/SpriteRenderer.h"
#include "progression/DialogSignIn.h"
#include "progression/DialogTask.h"
#include "progression/GuideTaskControl.h"
#include "progression/TaskItem.h"
#include "render/OffscreenTarget.h"
#include "render/Renderer.h"
#include "render/SdlLibrary.h"
#include "street/Customer.h"
#include "street/CustomerSpecial.h"
#include "street/Games.h"
#include "street/Shop.h"
#include "street/ShopControl.h"
#include "street/CustomerHeart.h"
#include "street/CustomerReward.h"

namespace economytest {
namespace {

// The levels with every locked item (level 0) opened at level 1.
std::vector<int32_t> AtLeastLevelOne(std::vector<int32_t> levels) {
  for (auto& level : levels) level = std::max(level, 1);
  return levels;
}

class MainScreenTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    std::string error;
    library = render::SdlLibrary::Start(false, &error);
    ASSERT_TRUE(library) << error;
    target = std::make_unique<render::OffscreenTarget>(720, 1280);
    ASSERT_TRUE(target->ok());
    renderer = std::make_unique<render::Renderer>(target->surface());
    renderer->InstallTextMeasure();
  }
  void TearDown() override {
    renderer.reset();
    target.reset();
    EconomyTest::TearDown();
    library.reset();
  }
  engine::Scene& scene() { return world->engine().scene(); }
  void Draw(const std::string& keepAs) {
    renderer->Draw(scene());
    std::filesystem::create_directories(SNACK_SCREENSHOT_DIR);
    std::string why;
    EXPECT_TRUE(target->SavePng(std::filesystem::path(SNACK_SCREENSHOT_DIR) / (keepAs + ".png"), &why)) << why;
  }
  struct PixelBox {
    base::Vec2 min, max;
  };
  // The node's drawn rectangle, in target pixels; none when it was not drawn.
  std::optional<PixelBox> DrawnBox(const engine::Node* node) const {
    for (const auto& item : renderer->ui().items()) {
      if (item.node != node) continue;
      const base::Vec2 a = renderer->viewport().CanvasToPixel(item.transform.Map(item.rectMin));
      const base::Vec2 b = renderer->viewport().CanvasToPixel(item.transform.Map(item.rectMax));
      return PixelBox{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    }
    return std::nullopt;
  }
  // The centre of the node's drawn rectangle, in target pixels; none when it was not drawn.
  std::optional<base::Vec2> DrawnCentre(const engine::Node* node) const {
    const auto box = DrawnBox(node);
    if (!box) return std::nullopt;
    return base::Vec2{(box->min.x + box->max.x) / 2, (box->min.y + box->max.y) / 2};
  }

  // Taps the node where it is drawn: the renderer's hit test must find it, and its button clicks.
  void TapWhereDrawn(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    renderer->Layout(scene());
    const auto at = DrawnCentre(node);
    ASSERT_TRUE(at.has_value()) << node->name() << " is drawn";
    engine::Node* hit = renderer->HitTest(scene(), *at).node;
    ASSERT_EQ(hit, node) << node->name() << " is covered by " << (hit ? hit->name() : "nothing");
    auto* button = hit->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << node->name();
    button->Click();
  }

  std::unique_ptr<render::SdlLibrary> library;
  std::unique_ptr<render::OffscreenTarget> target;
  std::unique_ptr<render::Renderer> renderer;
};

TEST_F(MainScreenTest, TheGuideWidgetAndThePanelButtonsAreHitWhereTheyAreDrawn) {
  Run(60);
  Draw("main_returning");
  engine::Node* widget = scene().FindNode("GuideTask");
  ASSERT_NE(widget, nullptr);
  auto* guide = widget->GetComponent<GuideTaskControl>();
  ASSERT_NE(guide, nullptr) << "the panel carries the guide-task widget";
  ASSERT_TRUE(guide->mTaskName.Get());
  EXPECT_NE(guide->mTaskName->text.find('/'), std::string::npos) << "the task's progress is shown";

  const char* buttons[] = {"Btn_Task", "Btn_SIgn", "Btn_WD", "Btn_Shop", "Btn_Lk", "Btn_zh", "Btn_fb",
                           "Btn_Promotion", "Btn_StreetUp", "Btn_Settings", "TaskIcon", "TaskButton"};
  for (const char* name : buttons) {
    engine::Node* button = scene().FindNode(name);
    ASSERT_NE(button, nullptr) << name;
    const auto at = DrawnCentre(button);
    ASSERT_TRUE(at.has_value()) << name << " is drawn";
    const render::Renderer::Hit hit = renderer->HitTest(scene(), *at);
    ASSERT_NE(hit.node, nullptr) << name;
    EXPECT_EQ(hit.node, button) << name << " is covered by " << hit.node->name();
  }

  // A tap on the icon slides the panel out; the panel's button is then neither drawn nor hit.
  engine::Node* icon = scene().FindNode("TaskIcon");
  const auto iconAt = DrawnCentre(icon);
  ASSERT_TRUE(iconAt.has_value());
  engine::Node* tapped = renderer->HitTest(scene(), *iconAt).node;
  ASSERT_EQ(tapped, icon);
  tapped->GetComponent<engine::Button>()->Click();
  Run(1);
  Draw("main_guide_hidden");
  EXPECT_FALSE(DrawnCentre(scene().FindNode("TaskButton")).has_value());
  icon->GetComponent<engine::Button>()->Click();
  Run(1);
  renderer->Layout(scene());
  EXPECT_TRUE(DrawnCentre(scene().FindNode("TaskButton")).has_value());
}

TEST_F(MainScreenTest, TheTaskDialogListsItsRowsInARecyclingListAndARowClaimsWhereItIsDrawn) {
  DataManager::Instance()->SetTodayCollectCount(15);  // five solicit uses taken: daily task 3 is done
  TapWhereDrawn(scene().FindNode("Btn_Task"));
  Run(1);
  auto* dialog = Dialog<DialogTask>(DialogName::DialogTask);
  ASSERT_NE(dialog, nullptr);
  engine::RecyclingListView* list = dialog->List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->itemCount(), 6);
  EXPECT_LE(list->poolSize(), 7) << "only the rows in view have views";
  Draw("DialogTask");

  // The done row is first among the rows not yet taken; its button claims it.
  int solicit = -1;
  for (int i = 0; i < list->itemCount(); ++i)
    if (engine::Node* row = list->RowAt(i); row && row->GetComponent<TaskItem>()->taskID == 3) solicit = i;
  ASSERT_GE(solicit, 0) << "the solicit task's row is in view";
  TaskItem* item = list->RowAt(solicit)->GetComponent<TaskItem>();
  EXPECT_EQ(item->status, TaskStatus::done);
  EXPECT_EQ(item->mBtn_Text->text, "领取");
  const int64_t gold = DataManager::Instance()->Gold();
  TapWhereDrawn(item->mBtnGetReward->node());
  Run(3);  // the gold flies to the counter
  EXPECT_EQ(DataManager::Instance()->Gold(), gold + 3600);
  engine::Node* last = list->RowAt(list->itemCount() - 1);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->GetComponent<TaskItem>()->taskID, 3) << "a taken row goes to the end";
  EXPECT_EQ(last->GetComponent<TaskItem>()->mBtn_Text->text, "已领取");

  TapWhereDrawn(scene().FindNode("Btn_AchievementTask"));
  Run(0.5);
  EXPECT_EQ(list->itemCount(), 5);
  ASSERT_NE(list->RowAt(0), nullptr);
  EXPECT_EQ(list->RowAt(0)->GetComponent<TaskItem>()->taskType, TaskType::achievementTask);
  Draw("DialogTask_achievements");
}

TEST_F(MainScreenTest, TheTaskContentStylesItsTabsAndItsShortcutStaysOutOfAPlayersWay) {
  TapWhereDrawn(scene().FindNode("Btn_Task"));
  Run(1);
  auto* dialog = Dialog<DialogTask>(DialogName::DialogTask);
  ASSERT_NE(dialog, nullptr);
  TaskControl* tasks = dialog->Control();
  ASSERT_NE(tasks, nullptr);
  ASSERT_TRUE(tasks->EveryDayTask.Get() && tasks->AchievementTask.Get() && tasks->EveryDayTaskBG.Get() &&
              tasks->AchievementTaskBG.Get());
  EXPECT_TRUE(tasks->isSelectEveryDayTask);
  EXPECT_EQ(tasks->AchievementTasks.size(), 5u) << "the achievements are evaluated for their dot";
  auto width = [](const engine::Handle<engine::Node>& tab) { return tab->rect().sizeDelta.x; };
  EXPECT_FLOAT_EQ(width(tasks->EveryDayTask), TaskControl::kSelectedWidth);
  EXPECT_FLOAT_EQ(width(tasks->AchievementTask), TaskControl::kUncheckedWidth);

  // The tab turns over in a tenth of a second, sprite and width.
  TapWhereDrawn(scene().FindNode("Btn_AchievementTask"));
  Run(0.2);
  EXPECT_FALSE(tasks->isSelectEveryDayTask);
  EXPECT_FLOAT_EQ(width(tasks->AchievementTask), TaskControl::kSelectedWidth);
  EXPECT_FLOAT_EQ(width(tasks->EveryDayTask), TaskControl::kUncheckedWidth);
  EXPECT_EQ(tasks->AchievementTask->GetComponent<engine::Image>()->spritePath, TaskControl::kSelectedSprite);
  EXPECT_EQ(tasks->EveryDayTask->GetComponent<engine::Image>()->spritePath, TaskControl::kUncheckedSprite);

  // The developer's shortcut is not drawn for a player; pressed, it readies the first four
  // daily tasks.
  ASSERT_NE(tasks->zuobi.Get(), nullptr);
  renderer->Layout(scene());
  EXPECT_FALSE(DrawnCentre(tasks->zuobi->node()).has_value());
  tasks->zuobi->Click();
  TapWhereDrawn(scene().FindNode("Btn_EveryDayTask"));
  Run(0.2);
  int done = 0;
  for (const TaskData& t : tasks->EveryDayTasks) done += t.taskID <= 3 && t.status == TaskStatus::done;
  EXPECT_EQ(done, 4);
  EXPECT_TRUE(tasks->EveryDayRedDot->activeSelf());
}

TEST_F(MainScreenTest, TheQueueOrderBubblesPilesAndHeartsOfAFullStreetAreHitWhereTheyAreDrawn) {
  // Every stall open with its staff and dishes, after a restart so that the street is built so.
  auto* data = DataManager::Instance();
  data->SetShopList(AtLeastLevelOne(data->ShopList()));
  data->SetStaffList(AtLeastLevelOne(data->StaffList()));
  data->SetDishesList(AtLeastLevelOne(data->DishesList()));
  Settle();
  StartGame();
  Run(120);  // every seat taken, the queue full
  Draw("main_full_street");

  // The queue in front of the street stands where no part of the panel covers it.
  Games& games = *Games::Instance();
  ASSERT_GT(games.GetWaitMax(), 0);
  for (int i = 1; i <= games.GetWaitMax(); ++i) {
    engine::Node* point = games.FindPoint("Wait" + std::to_string(i));
    ASSERT_NE(point, nullptr) << i;
    const render::Renderer::Hit hit = renderer->HitTest(scene(), renderer->street().WorldToPixel(point->position()));
    EXPECT_FALSE(hit.inUi) << "queue place " << i << " is under " << (hit.node ? hit.node->name() : "a panel");
  }

  // A tap on each order bubble, where the renderer finds it, accepts the order.
  auto streetHit = [&](engine::Node* n) { return renderer->HitTest(scene(), renderer->street().WorldToPixel(n->position())); };
  int bubbles = 0;
  for (auto& root : scene().roots())
    for (auto* customer : root->GetComponentsInChildren<Customer>()) {
      engine::Node* tip = customer->node()->Find("NormalTip/Tip");
      if (!tip || !tip->ActiveInHierarchy()) continue;
      const render::Renderer::Hit hit = streetHit(tip);
      ASSERT_EQ(hit.node, tip) << "the order bubble of " << customer->node()->name() << " at "
                               << renderer->street().WorldToPixel(tip->position()).x << ","
                               << renderer->street().WorldToPixel(tip->position()).y << " is under "
                               << (hit.node ? hit.node->name() : "nothing");
      EXPECT_FALSE(hit.inUi);
      hit.node->GetComponent<engine::Button>()->Click();
      ++bubbles;
    }
  EXPECT_GE(bubbles, 5) << "customers wait at most seats";

  // A special customer standing at its spot, and its offer bubble, take the tap where they
  // are drawn.
  int specials = 0;
  for (auto& root : scene().roots())
    for (auto* special : root->GetComponentsInChildren<CustomerSpecial>()) {
      if (!special->IsShowTips) continue;
      for (engine::Node* n : {special->node(), special->Tips.Get()}) {
        if (!n || !n->ActiveInHierarchy()) continue;
        const render::Renderer::Hit hit = streetHit(n);
        EXPECT_FALSE(hit.inUi) << n->name() << " of a special customer is under the panel";
        bool reached = false;
        for (engine::Node* up = hit.node; up; up = up->parent()) reached |= up == special->node();
        EXPECT_TRUE(reached) << n->name() << " of a special customer is under " << (hit.node ? hit.node->name() : "nothing");
      }
      ++specials;
    }
  EXPECT_GE(specials, 1) << "a special customer came in the two minutes";

  // The accepted orders are cooked, eaten and paid: a pile at each seat, sometimes a heart.
  Run(40);
  renderer->Layout(scene());
  int piles = 0;
  const int64_t gold = data->Gold();
  // Collected first: a collected pile's flying coins are new scene roots.
  std::vector<CustomerReward*> pileList;
  std::vector<CustomerHeart*> heartList;
  for (auto& root : scene().roots()) {
    for (auto* pile : root->GetComponentsInChildren<CustomerReward>()) pileList.push_back(pile);
    for (auto* heart : root->GetComponentsInChildren<CustomerHeart>()) heartList.push_back(heart);
  }
  for (auto* heart : heartList) {
    if (heart->isClick) continue;
    const render::Renderer::Hit hit = streetHit(heart->node());
    ASSERT_EQ(hit.node, heart->node()) << heart->node()->name() << " is under " << (hit.node ? hit.node->name() : "nothing");
  }
  for (auto* pile : pileList) {
    const render::Renderer::Hit hit = streetHit(pile->node());
    ASSERT_EQ(hit.node, pile->node()) << pile->node()->name() << " is under " << (hit.node ? hit.node->name() : "nothing");
    pile->OnPointerClick(engine::PointerEventData{});
    ++piles;
  }
  EXPECT_GE(piles, 3);
  Run(3);  // the coins fly to the counter
  EXPECT_GT(data->Gold(), gold) << "the collected piles paid";
}

// What covers a box of the street (centre and size in output pixels): the UI items drawn over
// any point of it, by name.
std::vector<std::string> CoveringBox(render::Renderer& renderer, base::Vec2 c, float w, float h) {
  std::vector<std::string> covering;
  constexpr int kSteps = 8;
  for (int i = 0; i <= kSteps; ++i)
    for (int j = 0; j <= kSteps; ++j) {
      const base::Vec2 pixel{c.x - w / 2 + w * i / kSteps, c.y - h / 2 + h * j / kSteps};
      const base::Vec2 canvas = renderer.viewport().PixelToCanvas(pixel);
      for (const auto& item : renderer.ui().items()) {
        if (item.alpha <= 0 || !item.Contains(canvas)) continue;
        if (const auto* image = dynamic_cast<const engine::Image*>(item.component); image && image->color.a <= 0) continue;
        if (const auto* label = dynamic_cast<const engine::Text*>(item.component); label && label->text.empty()) continue;
        if (std::find(covering.begin(), covering.end(), item.node->name()) == covering.end())
          covering.push_back(item.node->name());
      }
    }
  return covering;
}

// What covers a street text (a stall's sign, an ornament's name): the text's own extent where
// the street draws it (centred on its node, canvas pixels scaled to the output), with a little
// margin for the glyphs' overhang.
std::vector<std::string> CoveringSign(render::Renderer& renderer, engine::Node& sign) {
  const auto* text = sign.GetComponent<engine::Text>();
  if (!text) return {"(no text)"};
  const float s = renderer.viewport().scale() * std::abs(sign.lossyScale().y);
  const float w = renderer.MeasureText(text->text, text->fontSize, text->bold) * s + 4;
  const float h = static_cast<float>(text->fontSize) * s + 4;
  return CoveringBox(renderer, renderer.street().WorldToPixel(sign.position()), w, h);
}

std::string Names(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& name : names) all += " " + name;
  return all;
}

TEST_F(MainScreenTest, NoPartOfTheUiCoversAStallsSign) {
  // A new player's street (stall 1 open, the other four to let) and the full street after a
  // restart: every sign drawn, the "空铺招租" of a stall to let and the name of an open one.
  auto check = [&](const char* street) {
    renderer->Layout(scene());
    int signs = 0;
    for (int n = 1; n <= 5; ++n) {
      Shop* shop = ShopControl::Instance()->GetShop(n);
      ASSERT_NE(shop, nullptr) << n;
      for (const std::string part : {"Rent_", "Sprit_"}) {
        engine::Node* sign = shop->node()->Find(part + std::to_string(n) + "/Name");
        ASSERT_NE(sign, nullptr) << part << n;
        if (!sign->ActiveInHierarchy()) continue;
        ++signs;
        const std::vector<std::string> covering = CoveringSign(*renderer, *sign);
        EXPECT_TRUE(covering.empty()) << street << ": the sign of stall " << n << " (" << part << ") is under" << Names(covering);
      }
    }
    EXPECT_EQ(signs, 5) << street << ": one sign a stall";
  };
  Run(60);
  check("a new player's street");
  EXPECT_TRUE(ShopControl::Instance()->GetShop(2)->node()->Find("Rent_2/Name")->ActiveInHierarchy()) << "stall 2 is to let";

  auto* data = DataManager::Instance();
  data->SetShopList(AtLeastLevelOne(data->ShopList()));
  data->SetStaffList(AtLeastLevelOne(data->StaffList()));
  Settle();
  StartGame();
  Run(60);
  check("the full street");
}

TEST_F(MainScreenTest, TheSignInTiersAreARecyclingListWithTheCurrentTierFirst) {
  TapWhereDrawn(scene().FindNode("Btn_SIgn"));
  Run(1);
  auto* dialog = Dialog<DialogSignIn>(DialogName::DialogSignIn);
  ASSERT_NE(dialog, nullptr);
  engine::RecyclingListView* list = dialog->list.Get();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->itemCount(), 6);
  EXPECT_EQ(dialog->Content.Get(), list->content()) << "the rows live under the list's Content";
  Draw("DialogSignIn");
  // A new player: the five-day tier first and current, progress 0/5; the rest still ahead.
  engine::Node* first = list->RowAt(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "0");
  EXPECT_EQ(ComponentEx::SeachTrs<engine::Text>(first, "SilderText")->text, "0/5");
  EXPECT_EQ(ComponentEx::SeachTrs<engine::Image>(first, "state")->spritePath, "Sprites/Sigin/1");
  engine::Node* second = list->RowAt(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(ComponentEx::SeachTrs<engine::Image>(second, "state")->spritePath, "Sprites/Sigin/0");
  // A tier out of turn is refused with its tip, tapped where it is drawn.
  TapWhereDrawn(ComponentEx::SeachTrs(second, "Btn_Red"));
  Run(0.2);
  EXPECT_EQ(TipsShown("请按顺序领取"), 1);
  TapWhereDrawn(ComponentEx::SeachTrs(first, "Btn_Red"));
  Run(0.2);
  EXPECT_EQ(TipsShown("任务未完成"), 1) << "the current tier with a streak short of it";
}

TEST_F(MainScreenTest, ADirtyStallsSpeechStaysInsideItsBubble) {
  Shop* shop = ShopControl::Instance()->GetShop(1);
  ASSERT_NE(shop, nullptr);
  // The longest line of the speech table (a dirty stall's complaints among them), in the
  // stall's bubble.
  std::string longest;
  for (const MessageTable& row : MessageTableMgr::Instance()->GetList())
    if (row.Message.size() > longest.size()) longest = row.Message;
  engine::Node* toast = shop->Toast.Get();
  ASSERT_NE(toast, nullptr);
  ASSERT_NE(shop->Message.Get(), nullptr);
  shop->Message->text = longest;
  toast->SetActive(true);
  Run(0.1);
  ASSERT_TRUE(toast->ActiveInHierarchy());
  Draw("dirty_stall");

  // The bubble's body: its picture's box less the border and the pointer below (the
  // picture is 240 x 88, the body 4 .. 236 across and 4 .. 68 down).
  const auto* sprite = toast->GetComponent<engine::SpriteRenderer>();
  ASSERT_TRUE(sprite && sprite->sprite);
  const base::Vec2 size = render::StreetView::SpriteWorldSize(*sprite);
  const base::Vec3 at = toast->position();
  const base::Vec2 topLeft = renderer->street().WorldToPixel({at.x - size.x / 2, at.y + size.y / 2, 0});
  const base::Vec2 bottomRight = renderer->street().WorldToPixel({at.x + size.x / 2, at.y - size.y / 2, 0});
  const float s = (bottomRight.x - topLeft.x) / sprite->sprite->width;
  const float x0 = topLeft.x + 4 * s, x1 = bottomRight.x - 4 * s, y0 = topLeft.y + 4 * s, y1 = topLeft.y + 68 * s;

  auto frame = [&] {
    renderer->Draw(scene());
    std::vector<render::Rgba> pixels(720 * 1280);
    for (int y = 0; y < 1280; ++y)
      for (int x = 0; x < 720; ++x) pixels[static_cast<size_t>(y) * 720 + x] = target->Pixel(x, y);
    return pixels;
  };
  const auto with = frame();
  shop->Message->SetEnabled(false);
  const auto without = frame();
  shop->Message->SetEnabled(true);
  int inside = 0, outside = 0;
  for (int y = 0; y < 1280; ++y)
    for (int x = 0; x < 720; ++x) {
      const size_t i = static_cast<size_t>(y) * 720 + x;
      if (with[i] == without[i]) continue;
      (x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : outside) += 1;
    }
  EXPECT_GT(inside, 200) << "the speech is drawn";
  EXPECT_EQ(outside, 0) << "the speech spills out of its bubble";
}

TEST_F(MainScreenTest, EveryOrnamentAndItsNameStandClearOfThePanel) {
  // All five ornaments bought, after a restart so that the street is built with them.
  DataManager::Instance()->SetAdornmentList({1, 1, 1, 1, 1});
  Settle();
  StartGame();
  Run(5);
  renderer->Layout(scene());
  engine::Node* ornaments = scene().FindNode("AdornmentsController");
  ASSERT_NE(ornaments, nullptr);
  int shown = 0;
  for (int n = 1; n <= 5; ++n) {
    engine::Node* ornament = ornaments->Find(std::to_string(n));
    ASSERT_NE(ornament, nullptr) << n;
    ASSERT_TRUE(ornament->ActiveInHierarchy()) << "ornament " << n << " is bought";
    ++shown;
    engine::Node* name = ornament->Find("Name");
    ASSERT_NE(name, nullptr) << n;
    const std::string what = "ornament " + std::to_string(n) + " (" + name->GetComponent<engine::Text>()->text + ")";
    // The picture's middle half and the whole name: the panel may touch an edge, never cover them.
    const auto covered = CoveringBox(*renderer, renderer->street().WorldToPixel(ornament->position()), 36, 36);
    EXPECT_TRUE(covered.empty()) << what << " is under" << Names(covered);
    const auto nameCovered = CoveringSign(*renderer, *name);
    EXPECT_TRUE(nameCovered.empty()) << "the name of " << what << " is under" << Names(nameCovered);
  }
  EXPECT_EQ(shown, 5);
  Draw("main_ornaments");
}

TEST_F(MainScreenTest, TheBottomRowsCountersStandSideBySideOnTheScreen) {
  // The customers' count and both boosts' countdowns at once, as after two boosts.
  Run(5);
  const char* counters[] = {"CustomerCountBg", "AsCountdownTimer", "RdCountdownTimer"};
  for (const char* name : counters) {
    engine::Node* counter = scene().FindNode(name);
    ASSERT_NE(counter, nullptr) << name;
    counter->SetActive(true);
  }
  renderer->Layout(scene());
  std::vector<PixelBox> boxes;
  for (const char* name : counters) {
    const auto box = DrawnBox(scene().FindNode(name));
    ASSERT_TRUE(box.has_value()) << name << " is drawn";
    EXPECT_GE(box->min.x, 0) << name << " starts left of the screen";
    EXPECT_LE(box->max.x, 720) << name << " ends right of the screen";
    boxes.push_back(*box);
  }
  for (size_t i = 0; i + 1 < boxes.size(); ++i)
    EXPECT_LE(boxes[i].max.x, boxes[i + 1].min.x) << counters[i] << " reaches over " << counters[i + 1];
  Draw("main_counters");
}

}  // namespace
}  // namespace economytest
