// The skin's layout contract, the buttons, the floating texts and the delayed notices.

#include "MainPanelFixture.h"
#include "framework/DialogBase.h"
#include "framework/DialogMgr.h"

namespace mainpaneltest {
namespace {

// Drives the main panel the way the game does, through bus messages and clicks, then reads the
// panel's members, its node tree, the log and the analytics. Time moves only through
// engine->RunFor on the virtual clock, so a delay can be checked on both sides of the moment it
// falls due. The probe dialog and the fake progression write down what the panel hands to them.
// This list of dialog arguments is a function-local static that outlives a test, so a test that
// reads it has to clear it first.
std::vector<MsgArgs>& Openings() {
  static std::vector<MsgArgs> openings;
  return openings;
}

// Stands in for a dialog of a later feature and keeps the arguments it was opened with.
class ProbeDialog : public DialogBase {
  SNACK_VIEW(ProbeDialog)
 public:
  // The panel opens the dialog by its name and the test gets no pointer to it, so the arguments
  // are copied into the static list, where they can still be read later.
  void OnInit(const MsgArgs& args) override {
    DialogBase::OnInit(args);
    Openings().push_back(args);
  }
};

TEST_F(MainPanelTest, TheSkinHoldsEveryNodeThePanelLooksUp) {
  // Set above the limit of 5 and before the panel opens, so the sign-in text has to read 5/5 and
  // not 7/5.
  UserNetData::Instance()->userCache0().EveryDayAutoMatic = 7;
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);
  // The members have different pointer types, so they are held as const void*, which lets one loop
  // check them and name the node that is missing.
  const std::vector<std::pair<const char*, const void*>> found = {
      {"Img_Icon", panel->mIcon},
      {"StreetUpBG", panel->StreetUpIcon},
      {"StreetUpProgress", panel->StreetUpProgress},
      {"TaskImgGTH", panel->TaskImgGTH},
      {"TaskCompleteCount", panel->TaskCompleteCount},
      {"Btn_AchievementTip", panel->AchievementTip},
      {"Streamer", panel->mStreamer},
      {"StreetLevelText", panel->m_StreetLevelText},
      {"GuideTask", panel->mGuideTask},
      {"Img_Gold", panel->mImgGold},
      {"Text_Gold_Num", panel->mTextGoldNum},
      {"Img_Coupon", panel->mImgCoupon},
      {"Text_Coupon_Num", panel->mTextCouponNum},
      {"Text_CustomerCount", panel->m_SolicitCustomerCount},
      {"Slider", panel->m_SolicitCustomerSlider},
      {"AsCountdownTimer", panel->m_AsCountdownTimer},
      {"RdCountdownTimer", panel->m_RdCountdownTimer},
      {"PromotionText", panel->m_PromotionText},
      {"ScHand", panel->m_ScHandObj},
      {"Heart", panel->m_Heart},
      {"Promotion_Djs", panel->m_Promotiondjs},
      {"SpecialCustomer", panel->m_NotifySpeciaObj},
      {"SpecialCustomer animation", panel->m_NotifySpecialAnimation},
      {"PromotionPro", panel->m_PromotionPro},
      {"PromotionTextStart", panel->m_PromotionTextStart},
      {"Promotion_Full", panel->m_PromotionFull},
      {"Btn_SIgn/SignBG/Signtext", panel->Signtext},
      {"Btn_Lk", PanelMain::Btn_Lk.Get()},
      {"CouponContent/Img_Coupon_BG", PanelMain::CouponContent.Get()},
      {"GuideTask/Novice", PanelMain::taskButton.Get()},
  };
  for (const auto& [name, member] : found) EXPECT_NE(member, nullptr) << name;
  EXPECT_NE(panel->m_AsCountdownTimer->m_CountdownText, nullptr);
  EXPECT_EQ(TextOf(panel->mTextCouponNum), "0.00元");
  EXPECT_EQ(TextOf(panel->m_SolicitCustomerCount), "2/15") << "two uses for a new player";
  EXPECT_EQ(TextOf(panel->Signtext), "5/5") << "today's sign-in steps, at most 5";
  // The step count travels as a string, and the text of the open panel changes without a reopen.
  Send("UPDATEMAINSING", MsgArgs{std::string("3")});
  EXPECT_EQ(TextOf(panel->Signtext), "3/5");
  for (const char* button : {"Btn_Task", "Btn_zh", "Btn_fb", "Btn_Lk", "Btn_Shop", "Btn_WD", "Btn_Settings",
                             "Btn_Promotion", "Btn_SIgn", "Btn_StreetUp"}) {
    bool present = false;
    // The walk goes on after a match, so the result is joined with "or"; a plain assignment would
    // let the next node overwrite it.
    panel->skin()->Walk([&](engine::Node& n) { present = present || n.name() == button; });
    EXPECT_TRUE(present) << button;
  }
}

TEST_F(MainPanelTest, AButtonWhoseDialogIsNotInstalledOnlyLogsAndCountsAsActivity) {
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);
  engine::Node* shop = nullptr;
  panel->skin()->Walk([&](engine::Node& n) { shop = shop ? shop : (n.name() == "Btn_Shop" ? &n : nullptr); });
  ASSERT_NE(shop, nullptr);
  // Nothing waits before the click. Without this check, the one at the end could pass on a wait
  // that was already running.
  EXPECT_FALSE(panel->m_AdDispoable);
  panel->OnClick(shop);
  EXPECT_EQ(CountLog("dialog not available: DialogStore"), 1);
  EXPECT_EQ(EventCount("shopManage_click"), 1);
  EXPECT_FALSE(DialogMgr::Instance()->IsShowDialog());
  EXPECT_TRUE(panel->m_AdDispoable) << "every click restarts the idle-advert wait";
}

TEST_F(MainPanelTest, TheCashOutPromptOpensAfterADelayWithItsAmount) {
  Openings().clear();
  ViewRegistry::RegisterDialog<ProbeDialog>(DialogName::DialogWithDrawGo);
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);
  Send("MSG_WITHDRAW_GO", MsgArgs{int32_t{3000}});
  // The two runs bracket the delay: nothing may be open after 1.1 s, and the dialog has to be
  // there after 1.3 s.
  engine->RunFor(1.1);
  EXPECT_TRUE(Openings().empty());
  engine->RunFor(0.2);
  ASSERT_EQ(Openings().size(), 1u);
  ASSERT_EQ(Openings()[0].size(), 1u);
  EXPECT_EQ(Openings()[0][0].As<int32_t>(), 3000);
  // MainPanelTest::TearDown itself takes back only PanelMain, so the probe's registration is
  // undone here.
  ViewRegistry::UnregisterDialog(DialogName::DialogWithDrawGo);
}

TEST_F(MainPanelTest, TheSpecialCustomerNoticeShowsSevenSecondsLaterForOneRunOfItsAnimation) {
  struct Case {
    int32_t type;
    const char* clip;  // empty: no animation
  };
  // The clip number is not the type number: type 4 plays animation03, while type 3 plays nothing
  // but still shows the notice for the same time.
  const Case cases[] = {{1, "animation01"}, {2, "animation02"}, {4, "animation03"}, {3, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Each case gets a new world, so no notice or timer of the last one is left. The canvas and
    // the guide flag from SetUp go with the old world and are set again.
    StopWorld();
    StartWorld();
    engine->scene().CreateRoot("Canvas")->rect().sizeDelta = {720, 1280};
    UserNetData::Instance()->userNetInfo().IsGuide = true;
    PanelMain* panel = Open();
    ASSERT_NE(panel, nullptr);
    Send("MSG_SPECIAL_CUSTOMER_SHOW", MsgArgs{c.type});
    engine->RunFor(6.9);
    EXPECT_FALSE(Shown(panel->m_NotifySpeciaObj));
    engine->RunFor(0.2);
    EXPECT_TRUE(Shown(panel->m_NotifySpeciaObj));
    auto* track = panel->m_NotifySpecialAnimation->GetCurrent(0);
    // With no track playing, the left side is an empty string, which is what the type 3 row
    // expects.
    EXPECT_EQ(track ? track->animation : std::string(), c.clip);
    // Its one run over, the notice leaves the street clear.
    engine->RunFor(PanelMain::kSpecialNoticeSeconds);
    // 7.1 s had passed before this run and the notice came up at 7 s, so the check falls about 0.1
    // s after its end.
    EXPECT_FALSE(Shown(panel->m_NotifySpeciaObj));
  }
}

// Keeps the steps whole, with their next callbacks, so the test can call next() itself and move
// the guide on.
struct FakeProgression : IMainProgression {
  void StartNovice(const MainNoviceStep& step) override { steps.push_back(step); }
  void CloseNovice() override { ++closes; }
  std::vector<MainNoviceStep> steps;
  int closes = 0;
};

TEST_F(MainPanelTest, TheGuideSolicitStepRunsOnceAndLeadsToTheCashStep) {
  auto progression = std::make_shared<FakeProgression>();
  MainPanelHooks::Instance()->SetProgression(progression);
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);
  panel->BindNoviceSolicitCustomer();
  panel->OnClick(PanelMain::Btn_Lk.Get());
  panel->OnClick(PanelMain::Btn_Lk.Get());
  ASSERT_EQ(progression->steps.size(), 1u) << "the binding is cancelled by its own step";
  // A copy, not a reference: first.next() pushes the second step into the same vector, which may
  // move its elements while the callback is still in use.
  const MainNoviceStep first = progression->steps[0];
  EXPECT_EQ(first.index, 0);
  EXPECT_EQ(first.arrowStyle, 1);
  EXPECT_EQ(first.arrowPosition, -1);
  // The expected width is read from the task button itself, so a resized button in the skin does
  // not break the test.
  EXPECT_EQ(first.width, PanelMain::taskButton->rect().sizeDelta.x);
  ASSERT_TRUE(first.next);
  first.next();
  ASSERT_EQ(progression->steps.size(), 2u);
  const MainNoviceStep& second = progression->steps[1];
  EXPECT_EQ(second.index, 1);
  EXPECT_EQ(second.arrowStyle, 2);
  EXPECT_EQ(second.arrowPosition, 1);
  EXPECT_EQ(second.width, 286);
  EXPECT_EQ(second.height, 69);
  EXPECT_FLOAT_EQ(second.textAt.y, second.highlightAt.y - 2);
  second.next();
  EXPECT_EQ(progression->closes, 1);
  EXPECT_EQ(progression->NoviceStep(), 2);
}

TEST_F(MainPanelTest, FloatingTextsRiseOverTheirPointAndGo) {
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);
  // Gives null when no node has the name, which is how the test sees that a text has gone. The
  // tree is searched anew each time, because a pointer kept from before would dangle once its node
  // is destroyed.
  auto find = [&](const std::string& name) {
    engine::Node* found = nullptr;
    panel->skin()->Walk([&](engine::Node& n) { found = found ? found : (n.name() == name ? &n : nullptr); });
    return found;
  };
  // The node names are built from the values sent: 120 and 35 give RewardBg_120_35, and the 80 in
  // the next message gives RedBagBg_80.
  Send("MSG_UP_REWARD", MsgArgs{base::Vec3{0, 0, 0}, base::Decimal(120), int32_t{35}});
  Send("MSG_UP_REVENUE", MsgArgs{base::Vec3{0, 0, 0}, int32_t{80}, int32_t{400}});
  engine::Node* reward = find("RewardBg_120_35");
  engine::Node* redBag = find("Prefabs/Path/RedBagBg_80");
  ASSERT_NE(reward, nullptr);
  ASSERT_NE(redBag, nullptr);
  const float startY = reward->rect().anchoredPosition.y;
  engine->RunFor(0.3);
  EXPECT_GT(reward->rect().anchoredPosition.y, startY);
  // 0.7 s in all: the reward text has gone, the amount text has not. The last run brings it to 1.3
  // s, just past the 1.2 s of the amount text.
  engine->RunFor(0.4);
  EXPECT_EQ(find("RewardBg_120_35"), nullptr);
  EXPECT_NE(find("Prefabs/Path/RedBagBg_80"), nullptr) << "the amount text stays 1.2 s";
  engine->RunFor(0.6);
  EXPECT_EQ(find("Prefabs/Path/RedBagBg_80"), nullptr);
}

}  // namespace
}  // namespace mainpaneltest
