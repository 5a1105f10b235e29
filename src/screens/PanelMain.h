#pragma once
// The main screen: the HUD laid over the street. It shows the gold and cash balances, the
// street level and its level-up progress, the heart gauge of the hot sale, the solicit uses,
// the claimable-task badge and the sign-in progress; its buttons open the game's dialogs.
// It plays the reward flights other components ask for on the message bus, and it owns the
// running boosts: solicit refill and hint, automatic service, revenue double, the promotion
// countdown and the idle-advert timer. Every timer is also held in m_CompositeDispoable,
// so all of them end with the panel.
//
// Features that are built elsewhere (street, promotion, tasks, adverts, sign-in, guide) are
// reached through MainPanelHooks.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Disposable.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "framework/MsgArgs.h"
#include "framework/MsgRoles.h"
#include "framework/PanelBase.h"
#include "net/clock/CountdownTimer.h"

class MsgReward;

class PanelMain : public PanelBase, public IMsgReceiver, public IMsgSender {
  SNACK_VIEW(PanelMain)
 public:
  // Seconds added per boost purchase.
  static constexpr int64_t TIME_INTERVER = 600;
  static constexpr int32_t kSolicitMax = 15;
  static constexpr int64_t kSolicitRefillSeconds = 180;
  static constexpr double kIdleAdvertPeriod = 20;
  static constexpr double kSolicitHintPeriod = 30;
  static constexpr double kSpecialNoticeDelay = 7;
  // How long the notice stays: one run of its animation.
  static constexpr double kSpecialNoticeSeconds = 3;
  static constexpr double kCashOutDelay = 1.2;
  // The promotion marker's start and travel along the gauge (local x).
  static constexpr float kMarkerStartX = 113;
  static constexpr float kMarkerTravel = 239;
  static constexpr int kDefaultFlightOrder = 150;
  static constexpr int kFloatingTextOrder = 210;
  static constexpr const char* kRewardSound = "Audio/reward";
  static constexpr const char* kTipIcon = "UI/Texture/Main/icon_tips";
  static constexpr const char* kIdleAdvertPlacement = "Root_Show";

  // Shared with other features.
  static inline std::vector<int32_t> AchievementTipList;
  static inline engine::Handle<engine::Node> Btn_Lk;
  static inline engine::Handle<engine::Node> CouponContent;
  static inline engine::Handle<PanelMain> Instacne;
  static inline engine::Handle<engine::Node> taskButton;

  // ---- nodes of the skin
  engine::Image* mIcon = nullptr;
  engine::Node* StreetUpIcon = nullptr;
  engine::Text* StreetUpProgress = nullptr;
  engine::Node* TaskImgGTH = nullptr;
  engine::Text* TaskCompleteCount = nullptr;
  engine::Node* AchievementTip = nullptr;
  engine::Node* mStreamer = nullptr;
  engine::Text* m_StreetLevelText = nullptr;
  engine::Node* mGuideTask = nullptr;
  engine::Node* mImgGold = nullptr;
  engine::Text* mTextGoldNum = nullptr;
  engine::Node* mImgCoupon = nullptr;
  engine::Text* mTextCouponNum = nullptr;
  engine::Text* m_SolicitCustomerCount = nullptr;
  engine::Slider* m_SolicitCustomerSlider = nullptr;
  engine::Node* m_AsCountdownTf = nullptr;
  engine::Node* m_RdCountdownTf = nullptr;
  CountdownTimer* m_AsCountdownTimer = nullptr;
  CountdownTimer* m_RdCountdownTimer = nullptr;
  engine::Text* m_PromotionText = nullptr;
  engine::Node* m_ScHandObj = nullptr;
  engine::Node* m_Heart = nullptr;
  engine::Node* m_Promotiondjs = nullptr;
  engine::Node* m_NotifySpeciaObj = nullptr;
  engine::SkeletonAnimation* m_NotifySpecialAnimation = nullptr;
  engine::Image* m_PromotionPro = nullptr;
  engine::Node* m_PromotionTextStart = nullptr;
  engine::Node* m_PromotionFull = nullptr;
  engine::Text* Signtext = nullptr;

  // ---- timers
  engine::Disposable m_ScDisposable, m_AsDispoable, m_ProDispoable, m_RdDispoable, m_AdDispoable, m_GuideScHand;
  engine::Disposable m_NotifySpecialHide;
  engine::CompositeDisposable m_CompositeDispoable;

  // ---- state
  int64_t m_AsTime = 0;
  int64_t m_RdTime = 0;
  int64_t m_ScTime = 0;
  int32_t m_SolicitCustomerNum = 0;
  int32_t Money = 0;

  PanelMain() = default;
  // Copies (clones of the panel's node) start with their own, empty timer group.
  PanelMain(const PanelMain& other) : PanelBase(other), IMsgReceiver(other), IMsgSender(other) {}

  // ---- panel hooks
  void OnInit(const MsgArgs& args) override;
  void OnClick(engine::Node* node) override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  // ---- set-up and displays
  void InitData();
  void RefreshGoldText();
  void RefreshCashText();
  void RefreshHeartGauge();

  // ---- message handlers (MsgArgs::None() for a direct call)
  void CheckStreetUpState(const MsgArgs& args = MsgArgs::None());
  void ShowWithDraw(const MsgArgs& args);
  void RefreshReward(const MsgArgs& args);
  void RefreshRevenue(const MsgArgs& args);
  void LessRevenue(const MsgArgs& args = MsgArgs::None());
  void RefreshRewardText(const MsgArgs& args);
  void RefreshRevenueText(const MsgArgs& args);
  void CheckTaskComplete(const MsgArgs& args = MsgArgs::None());
  void UpdateSpecialNotify(const MsgArgs& args);
  void FlyHeart(const MsgArgs& args);
  void RefreshMoney(const MsgArgs& args = MsgArgs::None());
  void UpdateSignMainText(const MsgArgs& args);
  void LoginSuccess(const MsgArgs& args = MsgArgs::None());

  // ---- solicit customers
  void RefreshSolicitCustomer(const MsgArgs& args = MsgArgs::None());
  void StartSolicitCustomer();
  void UpdateSolicitCustomer(const MsgArgs& args = MsgArgs::None());
  void GuideSolicitCustomer(const MsgArgs& args = MsgArgs::None());
  void HideHandGuide();

  // ---- boosts
  void StartAutoService(const MsgArgs& args = MsgArgs::None());
  void AsTimer();
  void UpdateAutoService(bool isPromotion);
  void StartRdService(const MsgArgs& args = MsgArgs::None());
  void RdTimer();
  void StopRdService();
  void UpdateAutoServiceStatus(const MsgArgs& args);
  void ProTimer();
  // The countdown reached 0: the dialog shows the result, speeds and spawner go back.
  void EndProTimer();
  void StopProService(const MsgArgs& args = MsgArgs::None());
  void StartAutoServiceByPromotion();
  void AdTimer(const MsgArgs& args = MsgArgs::None());
  // Stores the boost seconds (the app is pausing or losing focus).
  void SetTime();

  // ---- guide steps
  // The guide's solicit step: the next tap on the solicit button also runs
  // NoviceSolicitCustomer, once.
  void BindNoviceSolicitCustomer() { mNoviceSolicitBound = true; }
  void NoviceSolicitCustomer();
  void NoviceWithdraw();

 protected:
  void OnInitFront() override;
  void OnInitSkinFront() override;

 private:
  void FindGameObj();
  void AddEvent();
  void CancelEvent();
  void StartNovice();
  void ShowWithDrawGo();
  void PromotionEntry();
  void SetStreetUpAnimation(bool running);
  void SetPromotionFull(bool shown);
  // Asks the server for the reward; the balance changes only when it is granted, and the
  // panel (when still there) shows it.
  static void ClaimFromServer(const MsgReward& reward, engine::Handle<PanelMain> self);
  // First node of that name in the skin (inactive ones included), or null.
  engine::Node* FindInSkin(const std::string& name) const;
  template <typename T>
  T* FindComponentInSkin(const std::string& name) const {
    engine::Node* n = FindInSkin(name);
    return n ? n->GetComponent<T>() : nullptr;
  }
  // Holds the timer and adds it to the panel's group.
  engine::Disposable Keep(engine::Disposable timer);

  static const std::vector<std::string>& EventNames();

  engine::Tween mStreetUpTween;
  bool mNoviceSolicitBound = false;
};
