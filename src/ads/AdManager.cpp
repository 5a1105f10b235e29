/*
 * Keeps the advert wrappers and turns the game's show requests into handlers on their callback
 * slots. A show method first asks the matching has method, which starts a load when nothing is
 * ready. The caller's action then goes into the wrapper's reward or close slot, followed by the
 * manager's own handler, which clears the other slots and, unless a server check follows, loads
 * the next advert. The slots may be raised on the network's thread, so actions pass through
 * ThreadManager to the main thread. Awake has to run before Init, because the wrappers are made
 * with the unit ids it reads.
 */
#include "ads/AdManager.h"

#include <memory>

#include "ads/AdNetworkWrapFactory.h"
#include "ads/AdOverlay.h"
#include "ads/AdSettings.h"
#include "ads/AdStats.h"
#include "ads/ThreadManager.h"
#include "analytics/DotManager.h"
#include "data/records/DataManager.h"
#include "engine/Random.h"
#include "framework/LogUtils.h"
#include "framework/LogicMgr.h"
#include "framework/LogicTips.h"
#include "host/AndroidManager.h"
#include "net/client/CommHttpManager.h"
#include "net/client/Config.h"

void AdManager::Awake() {
  SingletonMono<AdManager>::Awake();
  try {
    const AdSettings settings = AdSettings::Current();
    isShowAd = settings.showAds;
    mUnits = settings.units;
  } catch (const std::exception& e) {
    // When Current() throws, the switch and the unit ids keep their initial values, so adverts
    // stay switched on.
    LogUtils::LogError("AdManager", "advert settings unreadable:", e.what());
  }
  // Network callbacks are handed to the main thread from now on.
  ThreadManager::Instance();
}

IAdWrapFactory* AdManager::WrapFactory() {
  // The game's own network unless a test or a build installed another.
  if (!factorySlot()) factorySlot() = AdNetworkWrapFactory::FromSettings();
  return factorySlot().get();
}

void AdManager::Init() {
  if (IAdWrapFactory* factory = WrapFactory()) {
    // The channel is set before cacheAd below starts the first loads.
    factory->SetCustomData("channel", AndroidManager::Instance()->getChannel());
    // What the network shows is drawn above the game.
    if (auto* network = dynamic_cast<AdNetworkWrapFactory*>(factory)) AdOverlay::Instance()->Bind(network->client());
  } else {
    LogUtils::LogError("AdManager", "no ad network installed: adverts cannot load");
  }
  cacheAd();
}

void AdManager::cacheAd() {
  // The banner is left out: loadBanner makes and loads it when a screen asks for one.
  for (AdKind kind : {AdKind::Interstitial, AdKind::InterstitialPic, AdKind::Reward, AdKind::Native}) {
    if (AdWrap* wrap = Ensure(kind)) wrap->loadAd();
  }
}

// Returns the slot by reference so that Ensure can fill it. Banner and native wrappers have
// pointer types of their own; Ensure deals with them before it gets here, so the shared empty slot
// is never filled by it.
std::shared_ptr<AdWrap>& AdManager::WrapOf(AdKind kind) {
  static std::shared_ptr<AdWrap> none;
  switch (kind) {
    case AdKind::Interstitial: return mInterstitialAd;
    case AdKind::InterstitialPic: return mInterstitialPicAd;
    case AdKind::Reward: return mRewardAd;
    default: return none;
  }
}

// An existing wrapper is returned as it is, and the factory is asked only for a missing one.
// Callers must test the result, which is null when there is no factory or it makes nothing.
AdWrap* AdManager::Ensure(AdKind kind) {
  IAdWrapFactory* factory = WrapFactory();
  if (kind == AdKind::Native) {
    if (!mNativeAd && factory) mNativeAd = factory->CreateNative(mUnits.AD_ID_NATIVE);
    return mNativeAd.get();
  }
  if (kind == AdKind::Banner) {
    if (!mBannerAd && factory) mBannerAd = factory->CreateBanner(mUnits.AD_ID_BANNER);
    return mBannerAd.get();
  }
  auto& slot = WrapOf(kind);
  if (!slot && factory) slot = factory->Create(kind, mUnits.Of(kind));
  return slot.get();
}

bool AdManager::IsNovice() {
  if (auto& check = noviceSlot()) return check();
  return !DataManager::Instance()->IsGuide();
}

void AdManager::Tip(const std::string& text) {
  LogicMgr* logic = LogicMgr::GetInstance();
  if (!logic) return;  // the game is quitting
  if (auto* tips = logic->GetLogic<LogicTips>()) tips->AddTips(text);
}

namespace {
// Red-envelope units (1/10000 yuan) of an amount; an amount past the range grants nothing.
base::Decimal RedPackOf(const base::Decimal& money) {
  try {
    // The step through a 64-bit integer leaves whole units: an amount of 0.5 becomes 5000.
    return base::Decimal((money * base::Decimal(10000)).ToInt64());
  } catch (const std::exception& e) {
    LogUtils::LogError("AdManager", "amount out of range:", e.what());
    return base::Decimal::Zero();
  }
}
}  // namespace

// The reward slot keeps its handlers until ShowReward assigns it anew, which drops the previous
// action. This may be called from a handler of the same wrapper, because AdCallback::Invoke walks
// a copy of the list and holds no lock meanwhile.
void AdManager::ClearAllButReward(AdWrap& wrap) {
  wrap.onAdLoadClose.Clear();
  wrap.onAdLoadSuccess.Clear();
  wrap.onAdLoadError.Clear();
  wrap.onAdLoadClick.Clear();
  wrap.onAdLoadShow.Clear();
}

bool AdManager::InterstitialChance(int32_t percentage) {
  const int r = engine::Random::Game().Range(0, 100);
  return r <= percentage;
}

// --- rewarded video

void AdManager::showRewardAd(std::function<void()> action, RewardLocation location) {
  ShowReward(std::move(action), location, false);
}

// Here the reward handler starts no new load. That is left to the caller, as checkAd does with
// LoadReward, or to the next hasRewardAd that finds nothing ready.
void AdManager::checkShowRewardAd(std::function<void()> action, RewardLocation location) {
  ShowReward(std::move(action), location, true);
}

// More than a query: a false answer has also started a load, so a later request can succeed. With
// adverts switched off it answers true, which lets ShowReward reach its immediate grant.
bool AdManager::hasRewardAd() {
  if (!isShowAd) return true;
  if (mRewardAd && mRewardAd->isAdReady()) return true;
  if (AdWrap* wrap = Ensure(AdKind::Reward)) wrap->loadAd();
  return false;
}

void AdManager::ShowReward(std::function<void()> action, RewardLocation location, bool checked) {
  // Counted ahead of every gate, so the figure includes requests that end without a video.
  ++AdStats::Current().rewardedRequested;
  if (!Config::Instance()->IsGiveRed()) return;
  if (!hasRewardAd()) {
    Tip(kNoVideoTip);
    return;
  }
  auto closer = [action = std::move(action)](const std::string&) { ThreadManager::runOnMainThread(action); };
  // With adverts off the request still counts as a watched video, and the action is handed over
  // without touching a wrapper.
  if (!isShowAd) {
    DataManager::Instance()->AddRvCount();
    closer(mUnits.AD_ID_REWARD);
    return;
  }
  // If the wrapper has stopped being ready since the check above, a new load starts and the action
  // does not run.
  if (!mRewardAd || !mRewardAd->isAdReady()) {
    if (AdWrap* wrap = Ensure(AdKind::Reward)) wrap->loadAd();
    return;
  }
  // Assigning removes the action of an earlier view, which would otherwise be granted again with
  // this one. The handler added below comes second in the list, so the action is handed over
  // before the slots are cleared.
  mRewardAd->onAdLoadReward = closer;
  // The handler is stored inside the wrapper it uses. A shared pointer in it would make the
  // wrapper own itself and never be freed.
  std::weak_ptr<AdWrap> weak = mRewardAd;
  // The manager's own handler runs on the callback's thread: it touches only the wrapper.
  mRewardAd->onAdLoadReward += [weak, checked](const std::string&) {
    auto wrap = weak.lock();
    if (!wrap) return;
    // A checked view is reloaded after the server's answer.
    checked ? checkCallBackRewardClose(*wrap) : callBackRewardClose(*wrap);
  };
  mRewardAd->showAd(location);
}

// The next video is requested as soon as the reward is reported, without waiting for the close.
void AdManager::callBackRewardClose(AdWrap& wrap) {
  ClearAllButReward(wrap);
  wrap.loadAd();
}

void AdManager::checkCallBackRewardClose(AdWrap& wrap) { ClearAllButReward(wrap); }

void AdManager::LoadReward() {
  if (AdWrap* wrap = Ensure(AdKind::Reward)) wrap->loadAd();
}

// --- server-checked reward

void AdManager::checkAd(std::function<void(base::Decimal)> actionSuccess, RewardLocation location, int32_t isMoney,
                        int32_t redId, int32_t type, base::Decimal money) {
  // The server's answer can arrive after the manager is gone. The handle then gives null and the
  // answer is dropped.
  engine::Handle<AdManager> self(this);
  checkShowRewardAd(
      [self, actionSuccess = std::move(actionSuccess), isMoney, redId, type, money] {
        DotManager::Instance()->sendEvent("red_cash_dialog_verify", DottingType::Tga);
        CommHttpManager::Instance()->checkAd(
            [self, actionSuccess, isMoney, redId, type, money](bool success, const std::string& message,
                                                               std::optional<wire::CheckAdInfo> answer) {
              AdManager* manager = self.Get();
              if (!manager) return;
              if (!success || !answer) {
                LogUtils::LogWarn("AdManager", "advert check failed:", message);
                Tip(kCheckFailedTip);
                manager->LoadReward();
                return;
              }
              // A nonzero isMoney means this answer already carries the balance and the amount.
              // With isMoney 0 the reward takes a second request, made in OnCheckAnswer.
              if (answer->isValid && isMoney != 0) {
                // The balance is stored first, so the success action already sees the new value.
                if (answer->user_info) DataManager::Instance()->SetCurMoney(answer->user_info->money);
                if (actionSuccess) actionSuccess(RedPackOf(answer->money));
              } else if (answer->isValid) {
                manager->OnCheckAnswer(actionSuccess, isMoney, redId, type, money);
              } else {
                // The server did not verify the view: nothing is granted (the balance is the
                // server's alone).
                Tip(kCheckFailedTip);
              }
              // Reached for verified and refused views alike. It does not wait for the second
              // request that OnCheckAnswer may have started.
              manager->LoadReward();
            },
            1);
      },
      location);
}

void AdManager::OnCheckAnswer(const std::function<void(base::Decimal)>& actionSuccess, int32_t, int32_t redId,
                              int32_t type, const base::Decimal& money) {
  CommHttpManager::Instance()->GetServerReward(
      std::to_string(type), redId,
      [actionSuccess](bool success, const std::string&, std::optional<wire::ServerRewardInfo> info) {
        // A failed or refused answer ends here without a tip, and the success action does not run.
        if (!success || !info || !info->isValid) return;
        auto* data = DataManager::Instance();
        // The money in this answer is an amount to add, while the user info in checkAd's answer
        // replaces the balance.
        data->SetCurMoney(data->CurMoney() + info->money);
        if (actionSuccess) actionSuccess(info->money);
      },
      money);
}

// --- picture interstitial

bool AdManager::hasInterPicAd() {
  if (!isShowAd) return true;
  if (mInterstitialPicAd && mInterstitialPicAd->isAdReady()) return true;
  if (AdWrap* wrap = Ensure(AdKind::InterstitialPic)) wrap->loadAd();
  return false;
}

void AdManager::showInterPicAd(std::function<void()> action, RewardLocation location) {
  if (!hasInterPicAd()) {
    // With no picture ready the action runs at once on the calling thread, so the screen does not
    // have to wait for the load.
    if (action) action();
    return;
  }
  showInterPic([action = std::move(action)](const std::string&) { ThreadManager::runOnMainThread(action); },
               location);
}

void AdManager::showInterPic(std::function<void(const std::string&)> closer, RewardLocation location) {
  // Picture interstitials belong to the novice guide: outside it nothing is shown and the
  // screen's action does not run.
  if (!IsNovice()) return;
  if (!isShowAd) {
    closer(mUnits.AD_ID_INTERSTITIALPIC);
    return;
  }
  if (!mInterstitialPicAd || !mInterstitialPicAd->isAdReady()) {
    if (AdWrap* wrap = Ensure(AdKind::InterstitialPic)) wrap->loadAd();
    return;
  }
  // As in ShowReward, assignment drops a former closer and the reload handler follows it.
  mInterstitialPicAd->onAdLoadClose = std::move(closer);
  std::weak_ptr<AdWrap> weak = mInterstitialPicAd;
  mInterstitialPicAd->onAdLoadClose += [weak](const std::string&) {
    if (auto wrap = weak.lock()) callBackInterstitialPicClose(*wrap);
  };
  mInterstitialPicAd->showAd(location);
}

// Clearing the close slot here also removes the closer that has just run, so a later close cannot
// run it again.
void AdManager::callBackInterstitialPicClose(AdWrap& wrap) {
  ClearAllButReward(wrap);
  wrap.loadAd();
}

// --- plain interstitial

bool AdManager::hasInterAd() {
  if (!isShowAd) return true;
  if (mInterstitialAd && mInterstitialAd->isAdReady()) return true;
  if (AdWrap* wrap = Ensure(AdKind::Interstitial)) wrap->loadAd();
  return false;
}

void AdManager::showInterAd(std::function<void()> action) {
  if (!hasInterAd()) {
    if (action) action();
    return;
  }
  showInter([action = std::move(action)](const std::string&) { ThreadManager::runOnMainThread(action); });
}

void AdManager::showInter(std::function<void(const std::string&)> closer) {
  // With this setting off, neither the advert nor the action runs.
  if (!Config::Instance()->IsGiveRed()) return;
  if (!isShowAd) {
    closer(mUnits.AD_ID_INTERSTITIAL);
    return;
  }
  if (!mInterstitialAd || !mInterstitialAd->isAdReady()) {
    if (AdWrap* wrap = Ensure(AdKind::Interstitial)) wrap->loadAd();
    return;
  }
  mInterstitialAd->onAdLoadClose = std::move(closer);
  std::weak_ptr<AdWrap> weak = mInterstitialAd;
  mInterstitialAd->onAdLoadClose += [weak](const std::string&) {
    if (auto wrap = weak.lock()) callBackInterstitialClose(*wrap);
  };
  mInterstitialAd->showAd(RewardLocation::None);
}

void AdManager::callBackInterstitialClose(AdWrap& wrap) {
  ClearAllButReward(wrap);
  wrap.loadAd();
}

// --- banner and native

void AdManager::loadBanner() {
  // Lowers the flag that cleanBannerAd raises; otherwise the banner loaded here would not be shown
  // when its success arrives.
  isCloseBanner = false;
  IAdWrapFactory* factory = WrapFactory();
  if (!factory) return;
  // Unlike Ensure, this makes a new wrapper on each call and lets go of the former one.
  mBannerAd = factory->CreateBanner(mUnits.AD_ID_BANNER);
  if (!mBannerAd) return;
  engine::Handle<AdManager> self(this);
  mBannerAd->onAdLoadSuccess = [self](const std::string& placement) {
    // The banner's load reports on the network's thread; showing it is the main thread's.
    ThreadManager::runOnMainThread([self, placement] {
      if (AdManager* manager = self.Get()) manager->callBackBannerLoadSuccess(placement);
    });
  };
  // The success handler is attached first, so a load that reports quickly is not missed.
  mBannerAd->loadAd();
}

// The banner may have been cleaned between the start of the load and this call, hence the test of
// the flag.
void AdManager::callBackBannerLoadSuccess(const std::string&) {
  if (!isCloseBanner && mBannerAd) mBannerAd->showAd(RewardLocation::None);
}

void AdManager::showBannerAd() {
  if (mBannerAd) mBannerAd->showAd(RewardLocation::None);
}

void AdManager::hideBannerAd() {
  if (mBannerAd) mBannerAd->hideAd();
}

void AdManager::cleanBannerAd() {
  if (mBannerAd) mBannerAd->cleanAd();
  // Also keeps a load still under way from bringing the banner back.
  isCloseBanner = true;
}

void AdManager::showNativeAd(float y, RewardLocation location) {
  if (!isShowAd) return;
  // With nothing ready this call only loads. The native advert is not shown when that load ends;
  // the screen has to ask again.
  if (!mNativeAd || !mNativeAd->isAdReady()) {
    Ensure(AdKind::Native);
    if (mNativeAd) mNativeAd->loadAd();
    return;
  }
  removeNativeAd();
  mNativeAd->showAd(y, location);
}

void AdManager::removeNativeAd() {
  if (!mNativeAd) return;
  mNativeAd->HideAd();
  mNativeAd->onAdLoadClick.Clear();
  mNativeAd->loadAd();
}
