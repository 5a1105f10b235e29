/*
 * Runs the main street screen: it wires the skin's nodes, answers messages and button taps, and
 * keeps the one-second countdowns for customer refills, automatic service, doubled revenue and the
 * promotion. OnInit leads to InitData, which finds the nodes before it binds the messages and
 * fills the labels, because the handlers write through those node pointers. Rewards and hearts are
 * booked when their icons land, so the flight callbacks update the shared data first and touch the
 * panel only through a handle that may have gone empty. Timers go through Keep, which lets
 * OnDestroy end them together. While a promotion runs, landed rewards go to its pot instead of the
 * player's balance, and the automatic service waits with its remaining seconds saved in the
 * profile.
 */
#include "screens/PanelMain.h"

#include <fmt/format.h>

#include <algorithm>

#include "analytics/DotManager.h"
#include "data/ProfileManager.h"
#include "data/StreetTableMgr.h"
#include "data/records/DataManager.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "framework/AssetTypes.h"
#include "framework/LogUtils.h"
#include "framework/LogicMgr.h"
#include "framework/LogicTips.h"
#include "framework/MsgDispatcher.h"
#include "framework/MsgNameDefine.h"
#include "framework/MsgReward.h"
#include "framework/ResourceMgr.h"
#include "framework/SoundManager.h"
#include "framework/ViewRegistry.h"
#include "host/AndroidManager.h"
#include "net/client/CommHttpManager.h"
#include "net/client/LoginManager.h"
#include "screens/FloatingText.h"
#include "screens/MainDialogs.h"
#include "screens/MainPanelHooks.h"
#include "screens/MainStreetPanel.h"
#include "screens/RewardFlight.h"
#include "screens/ScreenSpace.h"
#include "screens/DialogPromotion.h"
#include "street/PromotionManager.h"
#include "street/RedpackAndMoney.h"
#include "street/StreetHooks.h"

namespace {
MainPanelHooks& Hooks() { return *MainPanelHooks::Instance(); }
IMainStreet& Street() { return Hooks().Street(); }
PromotionManager& Promotion() { return *PromotionManager::Instance(); }

// A node the skin does not have is a null pointer here, so a skin without it loses that display
// and nothing else. SetText follows the same rule for labels.
void SetShown(engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}
void SetText(engine::Text* label, std::string text) {
  if (label) label->SetText(std::move(text));
}
void Track(std::string_view event) { DotManager::Instance()->sendEvent(event, DottingType::Tga); }

// A message list is usable when it is there and holds at least `count` values.
bool HasArgs(const MsgArgs& args, size_t count) { return !args.IsNone() && args.size() >= count; }

constexpr const char* kRewardPath = "Prefabs/Path/Reward";
constexpr const char* kRevenuePath = "Prefabs/Path/Revenue";
constexpr const char* kHeartPath = "Prefabs/Path/Heart";
constexpr const char* kRewardBgPath = "Prefabs/Path/RewardBg";
constexpr const char* kRevenueBgPath = "Prefabs/Path/RevenueBg";
constexpr const char* kRedBagBgPath = "Prefabs/Path/RedBagBg";
// Unlike the paths above, this is the name of a scene node. It serves both as the landing place of
// reward icons and as the label RefreshReward rewrites when the pot grows.
constexpr const char* kPromotioningText = "PromotioningText";

// Where reward icons fly: the promotion's pot while a rush runs, else the counter's icon.
base::Vec3 FlightTarget(engine::Node* counter) {
  // The pot label is looked up in the whole scene, since FindInSkin covers only this panel's
  // nodes. The search is repeated on each call, so no pointer to the label is held between
  // flights.
  engine::Node* pot =
      Promotion().isPromotioning ? engine::Engine::Current().scene().FindNode(kPromotioningText) : nullptr;
  // If the label is not in the scene the icon flies to the counter even during a rush, and with no
  // counter either the target is the world origin.
  engine::Node* target = pot ? pot : counter;
  return target ? ScreenSpace::UiToWorld(target) : base::Vec3();
}
}  // namespace

// ---------------------------------------------------------------- panel hooks

void PanelMain::OnInitFront() {
  PanelBase::OnInitFront();
  SetType(PanelName::PanelMain);
}

void PanelMain::OnInitSkinFront() { SetMainSkinPath(PanelSkinPath(PanelName::PanelMain)); }

void PanelMain::OnInit(const MsgArgs& args) {
  PanelBase::OnInit(args);
  InitData();
}

void PanelMain::OnDestroy() {
  // Messages are cancelled before the timers are disposed, so no handler can start a new timer on
  // a panel that is being torn down.
  CancelEvent();
  m_CompositeDispoable.Dispose();
  mStreetUpTween.Kill();
  // Another panel may have taken over Instacne in its own InitData by now. Only the current holder
  // may reset it and empty the achievement list, otherwise the successor would lose both.
  if (Instacne.Get() == this) {
    Instacne.Reset();
    AchievementTipList.clear();
  }
}

// Registers a timer with the panel and hands the handle back, so a caller can stop it early while
// OnDestroy still ends those that nobody stopped. Callers that ignore the result get a timer that
// lives until it fires or the panel goes.
engine::Disposable PanelMain::Keep(engine::Disposable timer) {
  m_CompositeDispoable.Add(timer);
  return timer;
}

// Searches by name over the whole skin. The walk is not cut short by a hit; the null test keeps
// the first match, so with duplicate names the node visited first wins. Returns null when there is
// no skin or no match.
engine::Node* PanelMain::FindInSkin(const std::string& name) const {
  engine::Node* root = skin();
  if (!root) return nullptr;
  engine::Node* found = nullptr;
  root->Walk([&](engine::Node& n) {
    if (!found && n.name() == name) found = &n;
  });
  return found;
}

// ---------------------------------------------------------------- set-up

void PanelMain::InitData() {
  // Set before anything else, as the calls below can lead to code that looks for the current
  // panel.
  Instacne = this;
  // From now on the street's pause and customer-leave calls reach this panel.
  StreetHooks::Instance()->SetPanel(std::make_shared<MainStreetPanel>());
  // Must come before AddEvent and the Refresh calls: they write to labels that are null until this
  // has run, and a null label is silently skipped.
  FindGameObj();
  AddEvent();
  auto* data = DataManager::Instance();
  SetText(m_StreetLevelText, std::to_string(data->StreetLevel()));
  Hooks().Tasks().AttachGuideTask(mGuideTask);
  RefreshCashText();
  RefreshGoldText();
  RefreshHeartGauge();
  DotManager::Instance()->UserSetOnce("user_IMEI", AndroidManager::Instance()->GetImei());
  Street().InitReceptionText();
  // Comes last because the guide opens on top of a panel whose labels and handlers should already
  // be in place.
  StartNovice();
}

// Does more than look nodes up: between the lookups it loads saved counts and starts timers, so
// each of those calls has to stay below the lookups it depends on. Missing nodes stay null and are
// tolerated by the helpers.
void PanelMain::FindGameObj() {
  mIcon = FindComponentInSkin<engine::Image>("Img_Icon");
  StreetUpIcon = FindInSkin("StreetUpBG");
  StreetUpProgress = FindComponentInSkin<engine::Text>("StreetUpProgress");
  TaskImgGTH = FindInSkin("TaskImgGTH");
  TaskCompleteCount = FindComponentInSkin<engine::Text>("TaskCompleteCount");
  AchievementTip = FindInSkin("Btn_AchievementTip");
  mStreamer = FindInSkin("Streamer");
  m_StreetLevelText = FindComponentInSkin<engine::Text>("StreetLevelText");
  mGuideTask = FindInSkin("GuideTask");
  mImgGold = FindInSkin("Img_Gold");
  mTextGoldNum = FindComponentInSkin<engine::Text>("Text_Gold_Num");
  mImgCoupon = FindInSkin("Img_Coupon");
  mTextCouponNum = FindComponentInSkin<engine::Text>("Text_Coupon_Num");
  m_SolicitCustomerCount = FindComponentInSkin<engine::Text>("Text_CustomerCount");
  m_SolicitCustomerSlider = FindComponentInSkin<engine::Slider>("Slider");
  m_AsCountdownTf = FindInSkin("AsCountdownTimer");
  m_RdCountdownTf = FindInSkin("RdCountdownTimer");
  // The countdown label sits on the display's node or on its first labelled child.
  auto countdownOf = [](engine::Node* display) -> CountdownTimer* {
    if (!display) return nullptr;
    // A timer that the skin already carries is returned as it is and keeps its own label. Only a
    // newly added one, or rather one without a label, gets the first text found in the walk.
    if (auto* existing = display->GetComponent<CountdownTimer>()) return existing;
    auto* timer = display->AddComponent<CountdownTimer>();
    if (!timer->m_CountdownText)
      display->Walk([&](engine::Node& n) {
        if (!timer->m_CountdownText) timer->m_CountdownText = n.GetComponent<engine::Text>();
      });
    return timer;
  };
  m_AsCountdownTimer = countdownOf(m_AsCountdownTf);
  m_RdCountdownTimer = countdownOf(m_RdCountdownTf);
  m_ScHandObj = FindInSkin("ScHand");
  m_Heart = FindInSkin("Heart");
  m_NotifySpeciaObj = FindInSkin("SpecialCustomer");
  if (m_NotifySpeciaObj) {
    // The animation may sit on any child; the first one found is used, and null means the notice
    // appears without a clip.
    auto found = m_NotifySpeciaObj->GetComponentsInChildren<engine::SkeletonAnimation>();
    m_NotifySpecialAnimation = found.empty() ? nullptr : found.front();
  }
  if (engine::Node* sign = FindInSkin("Btn_SIgn")) {
    engine::Node* label = sign->Find("SignBG/Signtext");
    Signtext = label ? label->GetComponent<engine::Text>() : nullptr;
  }
  Btn_Lk = FindInSkin("Btn_Lk");
  if (engine::Node* coupon = FindInSkin("CouponContent")) CouponContent = coupon->Find("Img_Coupon_BG");
  if (mGuideTask) taskButton = mGuideTask->Find("Novice");

  // The saved count has to be loaded before the next two calls: the first prints it and the second
  // compares it with kSolicitMax to decide whether a refill timer is needed.
  m_SolicitCustomerNum = ProfileManager::Instance()->SolicitCustomerNum();
  RefreshSolicitCustomer();
  UpdateSolicitCustomer();
  CheckStreetUpState();
  // Called without a message, this and StartRdService resume the seconds saved in the profile.
  // Called with one, they would add another TIME_INTERVER.
  StartAutoService();
  StartRdService();
  CheckTaskComplete();

  // These nodes are first needed by RefreshHeartGauge, which InitData calls after this method has
  // returned.
  m_PromotionText = FindComponentInSkin<engine::Text>("PromotionText");
  m_Promotiondjs = FindInSkin("Promotion_Djs");
  m_PromotionPro = FindComponentInSkin<engine::Image>("PromotionPro");
  m_PromotionTextStart = FindInSkin("PromotionTextStart");
  m_PromotionFull = FindInSkin("Promotion_Full");

  // Covers a login that was complete before the panel existed; a later one arrives through
  // EVENT_LOGIN. It needs mIcon, found above.
  LoginSuccess();
  GuideSolicitCustomer();
  UpdateSignMainText(MsgArgs{Hooks().Progression().TodaySignSteps()});
  AndroidManager::Instance()->ShowNotify();
}

// Must list the same names as AddEvent, one entry per bind, because CancelEvent works from this
// list. A name bound there but absent here would stay registered after the panel is destroyed, and
// one listed once but bound twice would lose only one registration.
const std::vector<std::string>& PanelMain::EventNames() {
  static const std::vector<std::string> names = {
      MsgNameDefine::MSG_REFRESH_STREET,  MsgNameDefine::MSG_WITHDRAW_GO,   MsgNameDefine::MSG_START_AUTO_SERIVCE,
      MsgNameDefine::MSG_STOP_PRO_SERIVCE, MsgNameDefine::MSG_START_RD,     MsgNameDefine::REFRESH_REWARD,
      MsgNameDefine::REFRESH_REVENUE,     MsgNameDefine::LESS_REVENUE,      MsgNameDefine::MSG_UP_REWARD,
      MsgNameDefine::MSG_CHECKTASK_COMPLETE, MsgNameDefine::MSG_UP_REVENUE, MsgNameDefine::MSG_AD,
      MsgNameDefine::MSG_PROMOTION,       MsgNameDefine::MSG_SPECIAL_CUSTOMER_SHOW, MsgNameDefine::REDHEART,
      MsgNameDefine::REFRESH_MONEY,       MsgNameDefine::UPDATECUSTOMER,    MsgNameDefine::UPDATECUSTOMER,
      MsgNameDefine::UPDATEMAINSING,      MsgNameDefine::EVENT_LOGIN};
  return names;
}

void PanelMain::AddEvent() {
  // Binds a member function of this panel to a message name. Several of these handlers are also
  // called directly from the panel's own code, so they have to cope with a None message.
  auto bind = [this](const char* name, void (PanelMain::*handler)(const MsgArgs&)) {
    RegisterMsg(name, MsgCallback::Bind(this, handler));
  };
  bind(MsgNameDefine::MSG_REFRESH_STREET, &PanelMain::CheckStreetUpState);
  bind(MsgNameDefine::MSG_WITHDRAW_GO, &PanelMain::ShowWithDraw);
  bind(MsgNameDefine::MSG_START_AUTO_SERIVCE, &PanelMain::StartAutoService);
  bind(MsgNameDefine::MSG_STOP_PRO_SERIVCE, &PanelMain::StopProService);
  bind(MsgNameDefine::MSG_START_RD, &PanelMain::StartRdService);
  bind(MsgNameDefine::REFRESH_REWARD, &PanelMain::RefreshReward);
  bind(MsgNameDefine::REFRESH_REVENUE, &PanelMain::RefreshRevenue);
  bind(MsgNameDefine::LESS_REVENUE, &PanelMain::LessRevenue);
  bind(MsgNameDefine::MSG_UP_REWARD, &PanelMain::RefreshRewardText);
  bind(MsgNameDefine::MSG_CHECKTASK_COMPLETE, &PanelMain::CheckTaskComplete);
  bind(MsgNameDefine::MSG_UP_REVENUE, &PanelMain::RefreshRevenueText);
  bind(MsgNameDefine::MSG_AD, &PanelMain::AdTimer);
  bind(MsgNameDefine::MSG_PROMOTION, &PanelMain::UpdateAutoServiceStatus);
  bind(MsgNameDefine::MSG_SPECIAL_CUSTOMER_SHOW, &PanelMain::UpdateSpecialNotify);
  bind(MsgNameDefine::REDHEART, &PanelMain::FlyHeart);
  bind(MsgNameDefine::REFRESH_MONEY, &PanelMain::RefreshMoney);
  // The bus calls the later registration first: the hint, then the refill.
  bind(MsgNameDefine::UPDATECUSTOMER, &PanelMain::UpdateSolicitCustomer);
  bind(MsgNameDefine::UPDATECUSTOMER, &PanelMain::GuideSolicitCustomer);
  bind(MsgNameDefine::UPDATEMAINSING, &PanelMain::UpdateSignMainText);
  bind(MsgNameDefine::EVENT_LOGIN, &PanelMain::LoginSuccess);
}

// The IsRegistered test skips names that hold no registration, for instance when AddEvent has not
// run yet or the method is called a second time.
void PanelMain::CancelEvent() {
  // One cancel per registration ("UPDATECUSTOMER" holds two).
  for (const auto& name : EventNames())
    if (MsgDispatcher::IsRegistered(name)) CancelLogicMsg(name);
}

// Does nothing once IsGuide() is true. Until then UpdateSolicitCustomer starts no refill timer and
// GuideSolicitCustomer shows no hand.
void PanelMain::StartNovice() {
  auto* data = DataManager::Instance();
  if (data->IsGuide()) return;
  // The welcome starts the guide; a build without it leaves a new player's street waiting.
  if (!MainDialogs::Open(DialogName::DialogNovice, MsgArgs{1}))
    LogUtils::LogError("PanelMain", "no novice guide installed: a new player's street does not start");
}

void PanelMain::RefreshGoldText() { SetText(mTextGoldNum, std::to_string(DataManager::Instance()->Gold())); }

void PanelMain::RefreshCashText() { SetText(mTextCouponNum, DataManager::Instance()->CurMoney().Format(2) + "元"); }

// ---------------------------------------------------------------- buttons

void PanelMain::OnClick(engine::Node* node) {
  PanelBase::OnClick(node);
  // MSG_AD is bound to AdTimer, so each click handled here restarts the idle advert period. It is
  // sent before the null test, so a click without a node counts as activity too.
  SendMsg(MsgNameDefine::MSG_AD, MsgArgs{});
  if (!node) return;
  const std::string& name = node->name();
  if (name == "Btn_Task" || name == "Btn_AchievementTip") {
    MainDialogs::Open(DialogName::DialogTask);
    Track("achievement_clickIcon");
  } else if (name == "Btn_zh") {
    MainDialogs::Open(DialogName::DialogAutoService);
    Track("autService_click");
  } else if (name == "Btn_fb") {
    MainDialogs::Open(DialogName::DialogRevenueDouble);
    Track("doubleEarn_cilck");
  } else if (name == "Btn_Lk") {
    // The solicitation itself runs first, then the guide moves on. NoviceSolicitCustomer clears
    // mNoviceSolicitBound, so later taps on this button only solicit.
    StartSolicitCustomer();
    if (mNoviceSolicitBound) NoviceSolicitCustomer();
  } else if (name == "Btn_Shop") {
    Track("shopManage_click");
    MainDialogs::Open(DialogName::DialogStore);
  } else if (name == "Btn_WD") {
    Track("home_withdraw_click");
    MainDialogs::Open(DialogName::DialogWithDraw);
  } else if (name == "Btn_Settings") {
    MainDialogs::Open(DialogName::DialogSettings);
  } else if (name == "Btn_Promotion") {
    PromotionEntry();
  } else if (name == "Btn_SIgn") {
    MainDialogs::Open(DialogName::DialogSignIn);
    Track("Card_click_icon");
  } else if (name == "Btn_StreetUp") {
    MainDialogs::Open(DialogName::DialogStreetUpLevel);
    Track("streetLv_clickIcon");
  } else if (name == "Btn_Gm11") {
    Hooks().Progression().ModifyDay();
  }
}

// ---------------------------------------------------------------- heart gauge and promotion

void PanelMain::SetPromotionFull(bool shown) {
  SetShown(m_PromotionTextStart, shown);
  SetShown(m_PromotionFull, shown);
  if (!m_PromotionFull) return;
  // The looping clip is started only when the marker is being shown; hiding deactivates the node
  // and leaves the animation alone.
  if (auto* animation = m_PromotionFull->GetComponent<engine::SkeletonAnimation>(); animation && shown)
    animation->SetAnimation(0, "animation", true);
}

void PanelMain::RefreshHeartGauge() {
  auto* data = DataManager::Instance();
  // At least 1, so that the division below cannot be by zero when the promotion reports no
  // maximum.
  const int32_t max = std::max(1, Promotion().GetMaxNum());
  const int32_t hearts = data->redHeartNow();
  // With 15 hearts of 60 the bar is filled to 0.25 and the text reads "15/60". With 80 of 60 the
  // bar is clamped to 1 while the text still shows "80/60".
  if (m_PromotionPro) m_PromotionPro->fillAmount = std::clamp(static_cast<float>(hearts) / max, 0.0f, 1.0f);
  SetText(m_PromotionText, fmt::format("{0}/{1}", hearts, max));
  // This method only switches the full marker on. Switching it off is left to PromotionEntry, so a
  // refresh with too few hearts leaves the marker as it was.
  if (hearts >= max) SetPromotionFull(true);
}

void PanelMain::PromotionEntry() {
  auto* data = DataManager::Instance();
  const int32_t max = Promotion().GetMaxNum();
  const int32_t hearts = data->redHeartNow();
  // A pot that is still open (the rush or its result) is not started again.
  if (Promotion().isPromotionOpen) return;
  // Too few hearts: the tip names the difference, for example 8 when 12 of 20 are collected, and
  // the full marker is taken down.
  if (hearts < max) {
    if (auto* logic = LogicMgr::GetInstance()) logic->GetLogic<LogicTips>()->AddTips(fmt::format("再收集{0}颗红心开启热卖", max - hearts));
    SetPromotionFull(false);
    return;
  }
  // The gauge turns into the countdown only for a rush that is really on its way: with no
  // dialog the hearts stay full and the button can be tapped again.
  if (!MainDialogs::Open(DialogName::DialogPromotion) || !DialogPromotion::Instacne) {
    LogUtils::LogWarn("PanelMain", "the promotion dialog did not open");
    return;
  }
  // Puts the gauge into its countdown look at once, with a full bar and the whole duration. The
  // values tick down only after ProTimer has started.
  if (m_PromotionPro) m_PromotionPro->fillAmount = 1;
  SetText(m_PromotionText, fmt::format("{0}s", PromotionManager::TIME_PROMOTION));
  SetPromotionFull(false);
}

// Sends one heart from the given world position to the heart counter. The heart counts on landing,
// not on launch, and a message without a position is dropped.
void PanelMain::FlyHeart(const MsgArgs& args) {
  if (!HasArgs(args, 1)) return;
  const base::Vec3 from = args[0].As<base::Vec3>();
  engine::Node* heart = ResourceMgr::GetInstance()->CreateObject(kHeartPath);
  if (!heart) return;
  if (engine::Node* container = Street().HeartNode()) heart->SetParent(container);
  heart->SetPosition(from);
  RewardFlight::SetDrawOrder(heart, kDefaultFlightOrder);
  Street().MarkTapped(heart);
  // The target is fixed at launch, unlike the reward flights, which pass a function for it.
  const base::Vec3 to = m_Heart ? ScreenSpace::UiToWorld(m_Heart) : base::Vec3();
  // The tween can outlast both the panel and the heart node, so the callback holds handles to them
  // and tests each before use.
  const engine::Handle<PanelMain> self(this);
  const engine::Handle<engine::Node> held(heart);
  engine::Engine::Current().tweens().MoveWorld(heart, to, 1.0).SetEase(engine::Ease::Linear).OnComplete([self, held] {
    auto* data = DataManager::Instance();
    const int32_t max = Promotion().GetMaxNum();
    // Read before the count goes up so that the tracking event marks only the crossing: with a
    // maximum of 20, going from 19 to 20 sends it and going from 20 to 21 does not.
    const bool wasFull = data->redHeartNow() >= max;
    // Both counters rise even when the panel is gone, so a heart in flight is not lost when the
    // screen closes.
    data->SetredHeart(data->redHeart() + 1);
    data->SetredHeartNow(data->redHeartNow() + 1);
    if (PanelMain* panel = self.Get()) {
      panel->RefreshHeartGauge();
      if (!wasFull && data->redHeartNow() >= max) {
        panel->SetPromotionFull(true);
        Track("sale_canStart");
      }
    }
    if (engine::Node* landed = held.Get()) engine::Engine::Current().scene().Destroy(landed);
  });
}

// ---------------------------------------------------------------- reward flights

void PanelMain::RefreshReward(const MsgArgs& args) {
  if (!HasArgs(args, 1)) return;
  const MsgReward reward = args[0].As<MsgReward>();
  SoundManager::Instance()->PlaySounds(kRewardSound);
  const engine::Handle<PanelMain> self(this);
  RewardFlight flight;
  flight.templatePath = kRewardPath;
  flight.poolTag = "Red";
  flight.firstName = "Reward_" + reward.Num().ToString();
  flight.from = reward.Vector3();
  flight.sortingOrder = reward.LayerOrder();
  flight.firstParent = Street().RewardNode();
  // Given as a function, so the target is worked out when RewardFlight asks for it, and a panel
  // that has gone by then yields no counter.
  flight.target = [self] { return FlightTarget(self ? self->mImgCoupon : nullptr); };
  flight.onArrive = [self, reward](int index) {
    // The promotion state is read at arrival. A reward launched before the rush but landing during
    // it goes to the pot.
    if (Promotion().isPromotioning) {
      // Several icons may land for one reward; only the one with index 0 pays, otherwise the
      // amount would be booked once per icon.
      if (index != 0) return;
      Promotion().SetReward(reward.Num(), reward.ID(), reward.Type());
      if (engine::Node* text = engine::Engine::Current().scene().FindNode(kPromotioningText))
        if (auto* label = text->GetComponent<engine::Text>()) label->SetText(Promotion().reward.Format(0));
      return;
    }
    // The claim does not depend on the HUD that shows its result.
    if (index == 0 && reward.IsServer()) {
      ClaimFromServer(reward, self);
    } else if (PanelMain* panel = self.Get()) {
      panel->RefreshCashText();
    }
  };
  flight.Launch();
}

// Asks the server to grant the reward and books the answer. It works with a handle instead of the
// panel itself, since the answer can come after the panel has been destroyed.
void PanelMain::ClaimFromServer(const MsgReward& reward, engine::Handle<PanelMain> self) {
  const base::Decimal yuan = RedpackAndMoney::GetMoneyByRedPack(reward.Num());
  CommHttpManager::Instance()->GetServerReward(
      std::to_string(reward.Type()), reward.ID(),
      [self](bool success, const std::string& message, std::optional<wire::ServerRewardInfo> info) {
        // Only a confirmed grant changes the balance.
        if (!success || !info || !info->isValid) {
          LogUtils::LogWarn("PanelMain", "reward not granted:", message);
          return;
        }
        auto* data = DataManager::Instance();
        // Adds the amount the server reports, which need not equal the yuan sent with the request.
        // The balance is updated before the panel test, so it is right even when no label is there
        // to show it.
        data->SetCurMoney(data->CurMoney() + info->money);
        if (PanelMain* panel = self.Get()) panel->RefreshCashText();
      },
      yuan);
}

// Takes a position, an amount and optionally a drawing order. Gold is not raised until the icon
// with index 0 lands, so the label lags behind the message by the length of the flight.
void PanelMain::RefreshRevenue(const MsgArgs& args) {
  if (!HasArgs(args, 2)) return;
  const base::Vec3 from = args[0].As<base::Vec3>();
  const int32_t amount = args[1].As<int32_t>();
  const int order = args.size() > 2 ? args[2].As<int32_t>() : kDefaultFlightOrder;
  SoundManager::Instance()->PlaySounds(kRewardSound);
  const engine::Handle<PanelMain> self(this);
  RewardFlight flight;
  flight.templatePath = kRevenuePath;
  flight.poolTag = "Coin";
  flight.firstName = "Revenue_" + std::to_string(amount);
  flight.from = from;
  flight.sortingOrder = order;
  flight.firstParent = Street().RewardNode();
  flight.target = [self] { return FlightTarget(self ? self->mImgGold : nullptr); };
  flight.onArrive = [self, amount](int index) {
    if (index != 0) return;
    if (Promotion().isPromotioning) {
      // During a rush the amount goes to the pot and Gold stays unchanged.
      Promotion().SetRevenue(amount);
      return;
    }
    auto* data = DataManager::Instance();
    data->SetGold(data->Gold() + amount);
    if (PanelMain* panel = self.Get()) panel->RefreshGoldText();
  };
  flight.Launch();
}

// Ignores the message's values and redraws the gold that is currently stored, so the sender has to
// change the stored amount before sending.
void PanelMain::LessRevenue(const MsgArgs&) { RefreshGoldText(); }

// ---------------------------------------------------------------- floating texts

void PanelMain::RefreshRewardText(const MsgArgs& args) {
  if (!HasArgs(args, 3)) return;
  const base::Vec3 at = args[0].As<base::Vec3>();
  const std::string cash = args[1].As<base::Decimal>().ToString();
  const std::string gold = std::to_string(args[2].As<int32_t>());
  FloatingText text;
  text.templatePath = kRewardBgPath;
  text.name = std::string("RewardBg_") + cash + "_" + gold;
  text.at = at;
  text.labels = {{"RewardText", cash}, {"RevenueText", gold}};
  text.rise = 0.5f;
  text.duration = 0.6;
  text.Show(skin());
}

void PanelMain::RefreshRevenueText(const MsgArgs& args) {
  if (!HasArgs(args, 2)) return;
  const base::Vec3 at = args[0].As<base::Vec3>();
  const std::string amount = std::to_string(args[1].As<int32_t>());
  FloatingText text;
  // A third value selects the red-envelope look.
  text.templatePath = args.size() > 2 ? kRedBagBgPath : kRevenueBgPath;
  // The name is built from the full template path, so the two looks get different names even for
  // the same amount.
  text.name = text.templatePath + "_" + amount;
  text.at = at;
  text.labels = {{"RevenueText", amount}};
  text.rise = 1.0f;
  text.duration = 1.2;
  text.sortingOrder = kFloatingTextOrder;
  text.Show(skin());
}

// ---------------------------------------------------------------- street level and tasks

void PanelMain::SetStreetUpAnimation(bool running) {
  // The old tween is ended first, even when there is no icon, so repeated calls cannot leave two
  // of them turning the same node.
  mStreetUpTween.Kill();
  if (!StreetUpIcon) return;
  // A tween stopped in mid-swing would leave the icon tilted, so the angle is set back to zero
  // before either stopping or starting again.
  StreetUpIcon->SetLocalEulerAngles({0, 0, 0});
  if (!running) return;
  // A gentle rock of the icon while a level-up is due.
  StreetUpIcon->SetLocalEulerAngles({0, 0, -8});
  mStreetUpTween = engine::Engine::Current()
                       .tweens()
                       .Rotate(StreetUpIcon, {0, 0, 8}, 0.4)
                       .SetEase(engine::Ease::InOutSine)
                       .SetLoops(-1, engine::LoopType::Yoyo);
}

// Shows the progress towards the next street level and carries out the upgrade when it is due.
// After a success it calls itself to show the progress towards the level after that, so one call
// can climb several levels. It stops at a count not yet reached, at a refused upgrade, at an open
// promotion pot or when no next level exists.
void PanelMain::CheckStreetUpState(const MsgArgs&) {
  auto* data = DataManager::Instance();
  const int32_t level = data->StreetLevel();
  SetText(m_StreetLevelText, std::to_string(level));
  SetStreetUpAnimation(false);
  const StreetTable* next = StreetTableMgr::Instance()->FindByLevel(level + 1);
  if (!next) {
    // The last level: nothing left to reach.
    SetText(StreetUpProgress, "100%");
    return;
  }
  // 45 customers of 60 give 75.0%. A level whose Count is zero or less counts as reached, which
  // also avoids the division.
  const double progress = next->Count > 0 ? static_cast<double>(data->CustomerCount()) / next->Count * 100 : 100;
  SetText(StreetUpProgress, fmt::format("{:.1f}%", progress));
  if (progress < 100) return;
  // Replaces the computed figure, so 66 customers of 60 read "100%" and not "110.0%".
  SetText(StreetUpProgress, "100%");
  SetStreetUpAnimation(true);
  // A refused upgrade ends here with the icon still rocking, as the level is due but not taken.
  if (!data->UpgradeStreet()) return;
  SetText(m_StreetLevelText, std::to_string(data->StreetLevel()));
  // With a pot open the new level number is shown, but the refresh, the reward count and the
  // success dialog do not follow.
  if (Promotion().isPromotionOpen) return;
  // The nested call finishes first, so if it climbs a level too, its reward is counted and its
  // dialog requested before this one's.
  CheckStreetUpState();
  data->SetGetStreetUpCanGetRewardCount(data->GetStreetUpCanGetRewardCount() + 1);
  MainDialogs::Open(DialogName::DialogStreetUpLevelSuccess);
}

void PanelMain::CheckTaskComplete(const MsgArgs&) {
  // Daily tasks 4 and 5 are never shown as claimable.
  auto counted = [](int32_t id) { return id != 4 && id != 5; };
  // Counted afresh on each call from daily tasks and achievements that have reached their maximum
  // but are not finished. The number drives both the marker and the label.
  int count = 0;
  for (const auto& task : Hooks().Tasks().DailyTasks())
    if (counted(task.id) && !task.finished && task.current >= task.max) ++count;
  for (const auto& task : Hooks().Tasks().Achievements()) {
    if (task.finished || task.current < task.max) continue;
    ++count;
    // An achievement stays claimable over many calls, so its id is added only if the list does not
    // hold it yet. Its part in the count does not depend on that.
    if (std::find(AchievementTipList.begin(), AchievementTipList.end(), task.id) == AchievementTipList.end())
      AchievementTipList.push_back(task.id);
  }
  SetShown(TaskImgGTH, count > 0);
  SetText(TaskCompleteCount, std::to_string(count));
}

// ---------------------------------------------------------------- notices and small handlers

void PanelMain::UpdateSpecialNotify(const MsgArgs& args) {
  // Without a value the type is 0, which shows the notice but selects no clip. Types 1, 2 and 4
  // have one.
  const int32_t type = HasArgs(args, 1) ? args[0].As<int32_t>() : 0;
  const engine::Handle<PanelMain> self(this);
  Keep(engine::Engine::Current().timers().Timer(kSpecialNoticeDelay, [self, type] {
    PanelMain* panel = self.Get();
    if (!panel) return;
    SetShown(panel->m_NotifySpeciaObj, true);
    const char* clip = type == 1 ? "animation01" : type == 2 ? "animation02" : type == 4 ? "animation03" : nullptr;
    if (clip && panel->m_NotifySpecialAnimation) panel->m_NotifySpecialAnimation->SetAnimation(0, clip, false);
    // The notice lasts as long as its animation's one run, then leaves the street clear.
    panel->m_NotifySpecialHide.Dispose();
    panel->m_NotifySpecialHide = panel->Keep(engine::Engine::Current().timers().Timer(kSpecialNoticeSeconds, [self] {
      if (PanelMain* shown = self.Get()) SetShown(shown->m_NotifySpeciaObj, false);
    }));
  }));
}

void PanelMain::ShowWithDraw(const MsgArgs& args) {
  if (!HasArgs(args, 1)) return;
  // Kept in a field and read only when the delay is over, so if two messages arrive within
  // kCashOutDelay both calls use the later amount.
  Money = args[0].As<int32_t>();
  const engine::Handle<PanelMain> self(this);
  Keep(engine::Engine::Current().timers().Timer(kCashOutDelay, [self] {
    if (PanelMain* panel = self.Get()) panel->ShowWithDrawGo();
  }));
}

void PanelMain::ShowWithDrawGo() { MainDialogs::Open(DialogName::DialogWithDrawGo, MsgArgs{Money}); }

void PanelMain::RefreshMoney(const MsgArgs&) { RefreshCashText(); }

void PanelMain::UpdateSignMainText(const MsgArgs& args) {
  // The value is read as a string, not a number; "3" becomes "3/5".
  if (!HasArgs(args, 1)) return;
  SetText(Signtext, fmt::format("{0}/5", args[0].As<std::string>()));
}

void PanelMain::LoginSuccess(const MsgArgs&) {
  const auto& avatar = DataManager::Instance()->UserInfo().avatar_url;
  if (avatar && !avatar->empty()) LoginManager::Instance()->loadImage(*avatar, mIcon);
}

// ---------------------------------------------------------------- guide steps

void PanelMain::NoviceSolicitCustomer() {
  auto& progression = Hooks().Progression();
  MainNoviceStep step;
  step.index = progression.NoviceStep();
  step.arrowStyle = 1;
  step.arrowPosition = -1;
  const engine::Handle<PanelMain> self(this);
  step.next = [self] {
    if (PanelMain* panel = self.Get()) panel->NoviceWithdraw();
  };
  if (engine::Node* target = taskButton.Get()) {
    step.highlightAt = ScreenSpace::UiToWorld(target);
    step.width = target->rect().sizeDelta.x;
    step.height = target->rect().sizeDelta.y;
  }
  step.textAt = {0, -1, 0};
  mNoviceSolicitBound = false;
  progression.StartNovice(step);
  // Stores the following number so that NoviceWithdraw picks it up: if this step is 3, it stores
  // 4, and the next one shows 4 and stores 5.
  progression.SetNoviceStep(step.index + 1);
}

void PanelMain::NoviceWithdraw() {
  auto& progression = Hooks().Progression();
  MainNoviceStep step;
  step.index = progression.NoviceStep();
  step.arrowStyle = 2;
  step.arrowPosition = 1;
  // The last step of this pair. It closes the guide without using the panel, so no handle is
  // captured.
  step.next = [] { MainPanelHooks::Instance()->Progression().CloseNovice(); };
  step.width = 286;
  step.height = 69;
  if (engine::Node* target = CouponContent.Get()) {
    step.highlightAt = ScreenSpace::UiToWorld(target);
    // The text sits two units below the highlighted coupon; a highlight at y 1.5 puts it at -0.5.
    // Its x is fixed and does not follow the coupon.
    step.textAt = {0.5f, step.highlightAt.y - 2, 0};
  }
  progression.StartNovice(step);
  progression.SetNoviceStep(step.index + 1);
}

// ---------------------------------------------------------------- solicit customers

void PanelMain::RefreshSolicitCustomer(const MsgArgs& args) {
  // With a message, the count is read again from the profile and the slider starts over. Without
  // one, only the label is rewritten from the panel's own count.
  if (!args.IsNone()) {
    m_SolicitCustomerNum = ProfileManager::Instance()->SolicitCustomerNum();
    if (m_SolicitCustomerSlider) m_SolicitCustomerSlider->SetValue(0);
  }
  SetText(m_SolicitCustomerCount, fmt::format("{0}/{1}", m_SolicitCustomerNum, kSolicitMax));
}

void PanelMain::StartSolicitCustomer() {
  // No uses left: the dialog is offered instead, and neither the street nor the counts change.
  if (m_SolicitCustomerNum <= 0) {
    MainDialogs::Open(DialogName::DialogSolicitCustomer);
    Track("getGuest_noTime");
    return;
  }
  Street().AddCustomerCache(1);
  if (auto* logic = LogicMgr::GetInstance())
    logic->GetLogic<LogicTips>()->AddTips(fmt::format("顾客+{0}", 1),
                                          ResourceMgr::GetInstance()->Load<engine::Sprite>(kTipIcon));
  Street().SolicitInit();
  Street().StopAuto();
  // The panel's count and the saved one are lowered by the same step, so they stay in line without
  // a reload.
  m_SolicitCustomerNum -= 1;
  ProfileManager::Instance()->UpdateSolicitCustomerNum(-1);
  Track("getGuest_haveTime");
  // Must follow the decrement: at kSolicitMax the method starts no timer, so the first use taken
  // from a full stock is what sets the refill going.
  UpdateSolicitCustomer();
  RefreshSolicitCustomer();
}

// Starts the refill timer unless the guide is unfinished, a timer is already running or the stock
// is full. The test on m_ScDisposable keeps repeated calls from making the refill run at double
// speed.
void PanelMain::UpdateSolicitCustomer(const MsgArgs&) {
  if (!DataManager::Instance()->IsGuide() || m_ScDisposable) return;
  if (m_SolicitCustomerNum >= kSolicitMax) {
    m_ScTime = 0;
    if (m_SolicitCustomerSlider) m_SolicitCustomerSlider->SetValue(0);
    return;
  }
  const engine::Handle<PanelMain> self(this);
  m_ScDisposable = Keep(engine::Engine::Current().timers().Interval(1.0, [self](int64_t) {
    PanelMain* panel = self.Get();
    if (!panel) return;
    auto* profile = ProfileManager::Instance();
    if (panel->m_SolicitCustomerNum >= kSolicitMax) {
      panel->m_ScTime = 0;
      profile->SetSolicitCustomerNum(kSolicitMax);
      if (panel->m_SolicitCustomerSlider) panel->m_SolicitCustomerSlider->SetValue(0);
      panel->RefreshSolicitCustomer();
      // Ending the timer when the stock is full frees the handle, so the test at the top lets the
      // next use start a new one.
      panel->m_ScDisposable.Dispose();
      return;
    }
    // The tick that finds the full period regains the use.
    if (panel->m_ScTime >= kSolicitRefillSeconds) {
      panel->m_ScTime = 0;
      panel->m_SolicitCustomerNum += 1;
      profile->UpdateSolicitCustomerNum(1);
      panel->RefreshSolicitCustomer();
    }
    if (panel->m_SolicitCustomerSlider) panel->m_SolicitCustomerSlider->SetValue(static_cast<float>(panel->m_ScTime));
    panel->m_ScTime += 1;
  }));
}

void PanelMain::GuideSolicitCustomer(const MsgArgs&) {
  auto* data = DataManager::Instance();
  // Zero in the configuration turns the hint off altogether. The value is copied into the timer,
  // so a later change counts only from the next call.
  const int32_t least = data->GetConfig().guide_min_manNum;
  if (!data->IsGuide() || least == 0 || data->TodayCollectCount() == 0) {
    SetShown(m_ScHandObj, false);
    return;
  }
  // Every customer who leaves asks again: one hint timer at a time.
  m_GuideScHand.Dispose();
  const engine::Handle<PanelMain> self(this);
  // Each tick compares anew: with a threshold of 3 the hand shows at three customers on screen or
  // fewer and disappears at four.
  m_GuideScHand = Keep(engine::Engine::Current().timers().Interval(kSolicitHintPeriod, [self, least](int64_t) {
    if (PanelMain* panel = self.Get())
      SetShown(panel->m_ScHandObj, least >= Street().GetScreenCustomerNum());
  }));
}

void PanelMain::HideHandGuide() {
  // Without a hint timer there is nothing to undo. Otherwise the timer has to go along with the
  // hand, as its next tick could show it again.
  if (!m_GuideScHand.IsSet()) return;
  SetShown(m_ScHandObj, false);
  m_GuideScHand.Dispose();
}

// ---------------------------------------------------------------- automatic service

void PanelMain::StartAutoService(const MsgArgs& args) {
  auto* profile = ProfileManager::Instance();
  if (!args.IsNone()) {
    m_AsTime += TIME_INTERVER;
    profile->SetAutomaticServiceTime(m_AsTime);
  } else {
    m_AsTime = profile->AutomaticServiceTime();
  }
  if (m_AsTime <= 0) {
    SetShown(m_AsCountdownTf, false);
    return;
  }
  // Stops the idle advert timer; AsTimer starts it again when the service runs out.
  m_AdDispoable.Dispose();
  SetShown(m_AsCountdownTf, true);
  if (m_AsCountdownTimer) m_AsCountdownTimer->Bind(m_AsTime);
  // A running interval reads m_AsTime on each tick, so added seconds simply lengthen it. A second
  // interval would count down twice as fast.
  if (!m_AsDispoable) AsTimer();
}

void PanelMain::AsTimer() {
  if (m_AsCountdownTimer) m_AsCountdownTimer->Bind(m_AsTime);
  const engine::Handle<PanelMain> self(this);
  m_AsDispoable = Keep(engine::Engine::Current().timers().Interval(1.0, [self](int64_t) {
    PanelMain* panel = self.Get();
    if (!panel) return;
    // Only the field is lowered each second. The profile is written when time is added, when the
    // service ends, when a promotion pauses it, or through SetTime.
    panel->m_AsTime -= 1;
    if (panel->m_AsCountdownTimer) panel->m_AsCountdownTimer->Bind(panel->m_AsTime);
    if (panel->m_AsTime <= 0) {
      SetShown(panel->m_AsCountdownTf, false);
      ProfileManager::Instance()->SetAutomaticServiceTime(0);
      panel->m_AsDispoable.Dispose();
      panel->AdTimer();
    }
    // Also runs on the tick that ends the service, so the last second still does its work.
    panel->UpdateAutoService(false);
  }));
}

void PanelMain::UpdateAutoService(bool isPromotion) { Street().AutoFouction(isPromotion); }

// ---------------------------------------------------------------- revenue double

void PanelMain::StartRdService(const MsgArgs& args) {
  auto* profile = ProfileManager::Instance();
  if (!args.IsNone()) {
    m_RdTime += TIME_INTERVER;
    profile->SetRevenueDoubleTime(m_RdTime);
  } else {
    m_RdTime = profile->RevenueDoubleTime();
  }
  if (m_RdTime <= 0) {
    profile->SetIsRewardDouble(false);
    return;
  }
  profile->SetIsRewardDouble(true);
  SetShown(m_RdCountdownTf, true);
  if (m_RdCountdownTimer) m_RdCountdownTimer->Bind(m_RdTime);
  if (!m_RdDispoable) RdTimer();
}

void PanelMain::RdTimer() {
  const engine::Handle<PanelMain> self(this);
  m_RdDispoable = Keep(engine::Engine::Current().timers().Interval(1.0, [self](int64_t) {
    PanelMain* panel = self.Get();
    if (!panel) return;
    panel->m_RdTime -= 1;
    if (panel->m_RdCountdownTimer) panel->m_RdCountdownTimer->Bind(panel->m_RdTime);
    if (panel->m_RdTime <= 0) {
      SetShown(panel->m_RdCountdownTf, false);
      // Clears the saved seconds along with the flag, so the next StartRdService without a message
      // finds nothing to resume.
      panel->StopRdService();
      panel->m_RdDispoable.Dispose();
    }
  }));
}

void PanelMain::StopRdService() {
  auto* profile = ProfileManager::Instance();
  profile->SetRevenueDoubleTime(0);
  profile->SetIsRewardDouble(false);
}

// ---------------------------------------------------------------- promotion countdown

void PanelMain::UpdateAutoServiceStatus(const MsgArgs& args) {
  if (!HasArgs(args, 1)) return;
  const bool running = args[0].As<bool>();
  Promotion().isPromotioning = running;
  if (!running) return;
  // The automatic service pauses; its seconds wait in the preference.
  SetShown(m_AsCountdownTf, false);
  // Saved before the timer is dropped, because StartAutoService without a message reads the
  // seconds back from the profile.
  ProfileManager::Instance()->SetAutomaticServiceTime(m_AsTime);
  m_AsDispoable.Dispose();
  m_AdDispoable.Dispose();
  ProTimer();
}

void PanelMain::ProTimer() {
  // A second start during a running rush is ignored; otherwise the extra customers would be added
  // again and the time would fall twice per second.
  if (m_ProDispoable) return;
  auto& street = Street();
  street.SetSpeed(2);
  street.AddCustomerCache(15);
  street.SolicitInit();
  street.StopAuto();
  // Draws the remaining time and returns the unclamped share, which the tick also uses to place
  // the marker. It captures nothing, so the timer can hold a copy of it.
  auto show = [](PanelMain& panel) {
    const int64_t left = Promotion().m_ProTime;
    const float share = static_cast<float>(left) / PromotionManager::TIME_PROMOTION;
    if (panel.m_PromotionPro) panel.m_PromotionPro->fillAmount = std::clamp(share, 0.0f, 1.0f);
    SetText(panel.m_PromotionText, fmt::format("{0}s", left));
    return share;
  };
  // Shows the full state right away instead of waiting for the first tick.
  show(*this);
  if (m_Promotiondjs) {
    base::Vec3 at = m_Promotiondjs->localPosition();
    at.x = kMarkerStartX;
    m_Promotiondjs->SetLocalPosition(at);
    m_Promotiondjs->SetActive(true);
  }
  const engine::Handle<PanelMain> self(this);
  m_ProDispoable = Keep(engine::Engine::Current().timers().Interval(1.0, [self, show](int64_t) {
    PanelMain* panel = self.Get();
    if (!panel) return;
    Promotion().m_ProTime -= 1;
    const float share = show(*panel);
    if (engine::Node* marker = panel->m_Promotiondjs) {
      base::Vec3 to = marker->localPosition();
      // The marker's x is worked out from the start and not from where it is now, so errors do not
      // add up. At a share of 0.75 it is a quarter of kMarkerTravel away from kMarkerStartX. The
      // one-second tween fills the gap until the next tick.
      to.x = kMarkerStartX - (1 - share) * kMarkerTravel;
      engine::Engine::Current().tweens().Move(marker, to, 1.0).SetEase(engine::Ease::Linear);
    }
    if (Promotion().m_ProTime <= 0) {
      // Released before EndProTimer so that the guard in ProTimer no longer sees a running rush
      // when the closing messages go out.
      panel->m_ProDispoable.Dispose();
      panel->EndProTimer();
    }
    panel->UpdateAutoService(true);
  }));
}

void PanelMain::EndProTimer() {
  DialogPromotion* dialog = DialogPromotion::Instacne.Get();
  // The dialog closes the promotion before the message below clears isPromotioning, so it still
  // sees the rush as running.
  if (dialog) dialog->EndPromotion();
  SetShown(m_Promotiondjs, false);
  SendMsg(MsgNameDefine::MSG_PROMOTION, MsgArgs{false});
  Street().SetSpeed(1);
  Street().AutoInit();
  // With a dialog present the follow-up is left to it; the lines below replace that step when
  // there is none.
  if (dialog) return;
  // No result on screen that could be dismissed: without this the pot would stay open, no
  // stall would get dirty again and no heart would count towards the next hot sale.
  LogUtils::LogWarn("PanelMain", "the promotion ended without its dialog: the pot is not paid");
  Promotion().EndPromotion();
  SendMsg(MsgNameDefine::MSG_STOP_PRO_SERIVCE, MsgArgs{});
}

void PanelMain::StopProService(const MsgArgs&) {
  // Turns the gauge back from seconds to the heart count.
  RefreshHeartGauge();
  StartAutoServiceByPromotion();
}

void PanelMain::StartAutoServiceByPromotion() {
  // The order matters: StartAutoService stops the advert timer again if saved seconds remain. The
  // other way round, adverts would be timed alongside the resumed service.
  AdTimer();
  StartAutoService();
}

// ---------------------------------------------------------------- idle adverts and saving

void PanelMain::AdTimer(const MsgArgs&) {
  // Each call starts the period over, which is how a click puts the advert off.
  m_AdDispoable.Dispose();
  const engine::Handle<PanelMain> self(this);
  m_AdDispoable = Keep(engine::Engine::Current().timers().Interval(kIdleAdvertPeriod, [self](int64_t) {
    PanelMain* panel = self.Get();
    if (!panel) return;
    const int r = engine::Random::Game().Range(0, 100);
    // guaji_inter acts as a threshold in per cent: at 30 a draw of 30 shows the advert, while 31
    // waits for the next period and a new draw.
    if (r > DataManager::Instance()->GetConfig().guaji_inter) return;
    // No further advert may come up while one is showing, so the timer stops here and the callback
    // starts it again afterwards.
    panel->m_AdDispoable.Dispose();
    MainPanelHooks::Instance()->Ads().ShowInterPicAd(kIdleAdvertPlacement, [self] {
      if (PanelMain* shown = self.Get()) shown->AdTimer();
    });
  }));
}

// Writes the remaining seconds of both services to the profile, since their ticks lower only the
// fields. Without it, a restart would resume from the last saved values and give back time already
// used.
void PanelMain::SetTime() {
  auto* profile = ProfileManager::Instance();
  profile->SetAutomaticServiceTime(m_AsTime);
  profile->SetRevenueDoubleTime(m_RdTime);
}
