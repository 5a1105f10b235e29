/*
 * Takes a rewarded video from load to reward. loadAd runs on the main thread and tags the request
 * with a view id, showAd records the location, and the callbacks track whether the reward or the
 * close came first. Flags shared between threads are guarded by mMutex, while records, analytics
 * and the server client are touched only in actions passed to ThreadManager. onAdLoadReward is
 * raised on the reporting thread, but onAdLoadClose goes through the main thread.
 */
#include "ads/TopVideoAd.h"

#include <random>

#include <fmt/format.h>

#include "ads/AdImpressionReport.h"
#include "ads/AdStats.h"
#include "ads/ThreadManager.h"
#include "analytics/DotManager.h"
#include "data/records/DataManager.h"
#include "engine/Engine.h"
#include "net/client/CommHttpManager.h"
#include "net/client/Config.h"

std::shared_ptr<TopVideoAd> TopVideoAd::Create(std::string placement, std::shared_ptr<WrapATRewardVideoAd> dispatcher) {
  std::shared_ptr<TopVideoAd> wrap(new TopVideoAd(std::move(placement), std::move(dispatcher)));
  // Needs the finished shared_ptr, as the dispatcher stores a weak reference to the wrapper.
  wrap->mDispatcher->setListener(wrap, wrap->adId);
  return wrap;
}

TopVideoAd::TopVideoAd(std::string placement, std::shared_ptr<WrapATRewardVideoAd> dispatcher)
    : adId(std::move(placement)), lastLoadTime(engine::Engine::Current().clock().LocalNow()), mDispatcher(std::move(dispatcher)) {}

std::string TopVideoAd::NewUuId() {
  // An identifier, not a game draw: unique across runs and devices.
  static thread_local std::mt19937_64 ids{std::random_device{}()};
  return fmt::format("{:016x}{:016x}", ids(), ids());
}

// Only the first underscore splits the text: "7_ab12" gives "ab12" and "7_ab_c" gives "ab_c". If
// the underscore comes last, the result is empty and the fallback is not used.
std::string TopVideoAd::ViewIdOf(const std::string& customData, const std::string& fallback) {
  const auto underscore = customData.find('_');
  if (underscore == std::string::npos) return fallback;
  return customData.substr(underscore + 1);
}

void TopVideoAd::loadAd() {
  if (adId.empty()) return;
  // The manager starts the next load from the network's thread; the wrapper's state and the
  // player's records belong to the main thread.
  if (std::this_thread::get_id() != ThreadManager::MainThreadId()) {
    // A weak reference, so a queued action does not keep a discarded wrapper alive; if it is gone
    // by then, nothing is loaded.
    std::weak_ptr<TopVideoAd> weak = weak_from_this();
    ThreadManager::runOnMainThread([weak] {
      if (auto self = weak.lock()) self->loadAd();
    });
    return;
  }
  const base::DateTime now = engine::Engine::Current().clock().LocalNow();
  std::map<std::string, std::string> extras;
  {
    std::lock_guard lock(mMutex);
    if (isLoading) {
      // A second call 299 s after the load began returns here, while one at 300 s starts a new
      // load.
      if ((now - lastLoadTime).TotalSeconds() < kLostLoadSeconds) return;
      isLoading = false;  // the load never answered: given up
    }
    const auto& login = CommHttpManager::Session().UserInfo();
    // An ID of 0 leaves the "UserId" entry out of the request.
    if (login.ID != 0) extras["UserId"] = std::to_string(login.ID);
    // While an advert is still ready its id is kept, because that advert was requested with it;
    // otherwise each load gets a fresh one.
    if (!mDispatcher->hasAdReady(adId) || uuId.empty()) uuId = NewUuId();
    extras["UserExtraData"] = fmt::format("{0}_{1}", Config::Instance()->appId(), uuId);
    isLoading = true;
    lastLoadTime = now;
  }
  // Outside the lock, since a callback arriving during the call locks mMutex as well.
  mDispatcher->loadVideoAd(adId, extras);
}

void TopVideoAd::showAd(RewardLocation location) {
  {
    std::lock_guard lock(mMutex);
    rewardLocation = location;
  }
  if (isAdReady()) mDispatcher->showAd(adId, RewardLocationName(location));
}

bool TopVideoAd::isAdReady() { return mDispatcher->hasAdReady(adId); }

// Queues the close slots, or runs them at once on the main thread. They receive the wrapper's own
// adId.
void TopVideoAd::RaiseCloseOnMainThread() {
  std::weak_ptr<TopVideoAd> weak = weak_from_this();
  ThreadManager::runOnMainThread([weak] {
    if (auto self = weak.lock()) self->onAdLoadClose.Invoke(self->adId);
  });
}

void TopVideoAd::OnAdLoaded(const std::string& placement) {
  {
    std::lock_guard lock(mMutex);
    isLoading = false;
  }
  onAdLoadSuccess.Invoke(placement);
}

void TopVideoAd::OnAdLoadFailed(const std::string& placement, const std::string& code, const std::string& message) {
  RewardLocation location;
  {
    std::lock_guard lock(mMutex);
    isLoading = false;
    location = rewardLocation;
  }
  ++AdStats::Current().rewardedLoadFailed;
  onAdLoadError.Invoke(placement, code, message);
  // Analytics belong to the main thread; the network reports on its own.
  ThreadManager::runOnMainThread([location, code] { AdImpressionReport::LoadFailed("RV", location, code); });
}

void TopVideoAd::OnAdShown(const std::string&, const AdImpressionInfo& info) {
  RewardLocation location;
  {
    std::lock_guard lock(mMutex);
    // Each view starts with both flags cleared, so a close left over from the previous view cannot
    // affect this one.
    isReward = false;
    isClose = false;
    location = rewardLocation;
  }
  // Analytics and the player's view count belong to the main thread.
  ThreadManager::runOnMainThread([info, location] {
    auto* dot = DotManager::Instance();
    dot->sendEvent("ad_rv_show", DottingType::Af);
    dot->sendEvent("ad_rv_show", DottingType::Tga,
                   DotManager::Properties{{"ad_location", RewardLocationName(location)}, {"ad_type", "RV"}});
    dot->UserAdd(std::string_view("ad_count_rv"), 1);
    AdImpressionReport::RewardedImpression(info.PublisherRevenue());
    DataManager::Instance()->AddRvCount();
  });
}

void TopVideoAd::OnAdRewarded(const std::string& placement, const AdImpressionInfo& info) {
  RewardLocation location;
  bool closedBefore;
  std::string fallback;
  {
    std::lock_guard lock(mMutex);
    isReward = true;
    location = rewardLocation;
    // Read under the same lock that sets isReward; true means the network reported an unrewarded
    // close before this reward.
    closedBefore = isClose;
    fallback = uuId;
  }
  ++AdStats::Current().rewardedWatched;
  // Custom data without an underscore falls back to the id of the latest load.
  const std::string viewId = ViewIdOf(info.customData, fallback);
  // The view the server check names; queued before the reward so it is in place when the
  // reward's action runs.
  ThreadManager::runOnMainThread([info, location, viewId] {
    AdImpressionReport::Impression(info, location);
    auto* api = CommHttpManager::Instance();
    api->uuId = viewId;
    api->lastEcpm = base::Decimal::FromDouble(info.PublisherRevenue());
  });
  onAdLoadReward.Invoke(placement);
  // The close held back by OnAdClosed is raised now, after the reward, so listeners see the reward
  // first.
  if (closedBefore) RaiseCloseOnMainThread();
}

// With rewarded set the close is raised through the main thread. Otherwise it is only counted and
// remembered in isClose, and onAdLoadClose follows from here only if a reward still arrives.
void TopVideoAd::OnAdClosed(const std::string&, const AdImpressionInfo&, bool rewarded) {
  if (rewarded) {
    RaiseCloseOnMainThread();
    return;
  }
  ++AdStats::Current().rewardedClosedEarly;
  std::lock_guard lock(mMutex);
  isClose = true;
}

void TopVideoAd::OnAdClicked(const std::string&, const AdImpressionInfo&) { RaiseCloseOnMainThread(); }
