// The special customer's offer and the hot sale's three faces (start, rush, result) drawn
// off-screen from a real session: their words inside their boxes and the dialogs above the
// street. The pictures are kept in the build folder.
#include <gtest/gtest.h>

#include "ScreensRenderFixture.h"
#include "data/records/DataManager.h"
#include "framework/DialogMgr.h"
#include "screens/DialogPromotion.h"
#include "screens/DialogSpecialCustomer.h"
#include "screens/PanelMain.h"
#include "street/AIMgr.h"
#include "street/CustomerSpecial.h"
#include "street/PromotionManager.h"

using namespace screensrender;

namespace {

engine::Node* Under(engine::Node* root, const char* name) {
  engine::Node* found = nullptr;
  root->Walk([&](engine::Node& n) {
    if (!found && n.name() == name) found = &n;
  });
  return found;
}

class SpecialScreensRenderTest : public ScreensRenderTest {
 protected:
  void ReachMainPanel() {
    ASSERT_TRUE(EnterMainPanel());
  }
  // A special customer of that kind at its spot.
  CustomerSpecial* Arrive(CustomerId id) {
    AIMgr& crowd = *AIMgr::Instance();
    crowd.WaitSpecialList.clear();
    crowd.mWaitSpecialCustomers.assign({static_cast<int32_t>(id)});
    crowd.mSpecialDisposable.Dispose();
    crowd.IsSpecial = false;
    engine::Handle<CustomerSpecial> c(dynamic_cast<CustomerSpecial*>(crowd.AddCustomer(CustomerType::Special, nullptr)));
    Until([&] { return !c || c->IsShowTips; });
    return c.Get();
  }
  // Every label of the dialog that holds words is drawn inside its own box.
  void EachLabelDrawnInItsBox(engine::Node* dialog, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      engine::Node* label = Under(dialog, name);
      ASSERT_NE(label, nullptr) << name;
      EXPECT_GT(TextDrawnInItsBox(label), 20) << name;
    }
  }
};

TEST_F(SpecialScreensRenderTest, TheSpecialCustomersOfferLooksFinishedForEachKind) {
  ReachMainPanel();
  Play(5);
  struct Case {
    CustomerId id;
    const char* picture;
  };
  for (const Case& c : {Case{CustomerId::Start, "special_influencer"}, Case{CustomerId::Fatty, "special_big_eater"},
                        Case{CustomerId::TourGuide, "special_tour_guide"}}) {
    SCOPED_TRACE(c.picture);
    CustomerSpecial* customer = Arrive(c.id);
    ASSERT_NE(customer, nullptr);
    // The bubble over the customer shows the offer.
    Draw(std::string(c.picture) + "_bubble");
    customer->ClickSpecial();
    Play(1.2);  // the opening and the count-up are over
    auto* dialog = dynamic_cast<DialogSpecialCustomer*>(DialogMgr::Instance()->Find(DialogName::DialogSpecialCustomer));
    ASSERT_NE(dialog, nullptr);
    Draw(c.picture);
    EachLabelDrawnInItsBox(dialog->node(), {"Text_Title", "Text_Reward", "Text_Count", "Text_Button"});
    // The card hides the street behind it: its middle is the card's cream.
    const Frame frame = Draw();
    const auto card = BoxOf(Under(dialog->node(), "Bg"));
    ASSERT_TRUE(card.has_value());
    EXPECT_GE(card->x1 - card->x0, 590);
    const render::Rgba corner = At(frame, card->x0 + 30, card->y1 - 30);
    EXPECT_GT(corner.r, 240);
    EXPECT_GT(corner.g, 230);
    dialog->OnClick(Under(dialog->node(), "Btn_Close"));
    Play(1);
  }
}

TEST_F(SpecialScreensRenderTest, TheHotSalesStartRushAndResultLookFinished) {
  ReachMainPanel();
  Play(30);  // customers on the street
  DataManager::Instance()->SetredHeartNow(PromotionManager::Instance()->GetMaxNum());
  PanelMain::Instacne->RefreshHeartGauge();
  Click("Btn_Promotion");
  DialogPromotion* dialog = DialogPromotion::Instacne.Get();
  ASSERT_NE(dialog, nullptr);
  Play(0.3);  // the start picture at its largest
  Draw("promotion_start");
  EachLabelDrawnInItsBox(dialog->node(), {"StartTitle", "StartTip"});

  Play(4);
  ASSERT_TRUE(dialog->IsRushing());
  const Frame rush = Draw("promotion_rush");
  EachLabelDrawnInItsBox(dialog->node(), {"IngTitle", "PromotioningText"});
  // The mask is clear: the street shows around the banner, not darkened.
  const auto banner = BoxOf(Under(dialog->node(), "IngBar"));
  ASSERT_TRUE(banner.has_value());
  int bright = 0, samples = 0;
  for (int y = 500; y < 1000; y += 11)
    for (int x = 0; x < kWidth; x += 11, ++samples) bright += At(rush, x, y).r + At(rush, x, y).g + At(rush, x, y).b > 300;
  EXPECT_GT(bright, samples / 3);

  Play(PromotionManager::TIME_PROMOTION);
  ASSERT_TRUE(dialog->ShowsResult());
  Play(0.5);
  Draw("promotion_result");
  EachLabelDrawnInItsBox(dialog->node(), {"EndTitle", "CustomerText", "PromotionRewardText", "PromotionRevenueText",
                                          "CustomerLabel", "RewardLabel", "RevenueLabel"});
}

}  // namespace
