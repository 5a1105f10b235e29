// The main panel on the real street: flights start in the street's containers and their
// copies of piles and hearts can no longer be collected.

#include "MainPanelFixture.h"
#include "framework/MsgReward.h"
#include "screens/StreetMainBinding.h"
#include "street/CustomerHeart.h"
#include "street/CustomerReward.h"
#include "street/Games.h"

namespace mainpaneltest {
namespace {

TEST_F(MainPanelTest, FlightsStartInTheStreetsContainersAsCollectedCopies) {
  MainPanelHooks::Instance()->SetStreet(nullptr);  // the street binding
  Games::Instance()->GamesInit();
  engine::Node* rewards = Games::Instance()->RewardObject();
  engine::Node* hearts = Games::Instance()->HeartObject();
  ASSERT_NE(rewards, nullptr);
  ASSERT_NE(hearts, nullptr);
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);

  Send("REFRESH_REWAED", MsgArgs{MsgReward(base::Vec3{1, -2, 0}, base::Decimal(500), 7, 2, true, 150)});
  Send("REDHEART", MsgArgs{base::Vec3{0, -1, 0}, true});
  engine::Node* named = rewards->FindChild("Reward_500");
  ASSERT_NE(named, nullptr);
  ASSERT_NE(named->GetComponent<CustomerReward>(), nullptr);
  EXPECT_TRUE(named->GetComponent<CustomerReward>()->isClick);
  ASSERT_EQ(hearts->ChildCount(), 1u);
  auto* heart = hearts->Child(0)->GetComponent<CustomerHeart>();
  ASSERT_NE(heart, nullptr);
  EXPECT_TRUE(heart->isClick);

  // A tap on a flying copy collects nothing more.
  named->GetComponent<CustomerReward>()->ClickReward(false);
  engine->RunFor(2);
  EXPECT_EQ(RequestsTo("en/get/server_reward").size(), 1u);
  EXPECT_EQ(DataManager::Instance()->redHeartNow(), 1);
}

}  // namespace
}  // namespace mainpaneltest
