/*
 * Runs one interstitial placement through the shared dispatcher. loadAd and showAd go out through
 * it, and the network's answers come back through the OnAd methods, which update the state under
 * mMutex, raise the slots and hand analytics to the main thread. The slots run on whichever thread
 * reported the event.
 */
#include "ads/TopInterstitialAd.h"

#include "ads/AdImpressionReport.h"
#include "ads/AdStats.h"
#include "ads/ThreadManager.h"
#include "analytics/DotManager.h"

std::shared_ptr<TopInterstitialAd> TopInterstitialAd::Create(std::string placement,
                                                             std::shared_ptr<WrapATInterstitialAd> dispatcher) {
  std::shared_ptr<TopInterstitialAd> wrap(new TopInterstitialAd(std::move(placement), std::move(dispatcher)));
  // The dispatcher takes a weak reference, so registration has to wait until a shared_ptr owns the
  // wrapper; the constructor could not do it.
  wrap->mDispatcher->setListener(wrap, wrap->adId);
  return wrap;
}

void TopInterstitialAd::loadAd() {
  {
    std::lock_guard lock(mMutex);
    // A load that never answers keeps blocking this placement for the rest of the run.
    if (adId.empty() || isLoading) return;
    // Tested and set under one lock, so two threads cannot both start a load. Either answer,
    // loaded or failed, clears it.
    isLoading = true;
  }
  // Called after the lock is released, because a callback arriving during the call takes mMutex,
  // which is not recursive.
  mDispatcher->loadInterstitialAd(adId, {});
}

void TopInterstitialAd::showAd(RewardLocation location) {
  {
    std::lock_guard lock(mMutex);
    // Stored even when no advert is ready, so a later load failure is reported with the last
    // location requested.
    rewardLocation = location;
  }
  if (isAdReady()) mDispatcher->showInterstitialAd(adId, RewardLocationName(location));
}

bool TopInterstitialAd::isAdReady() { return mDispatcher->hasInterstitialAdReady(adId); }

void TopInterstitialAd::OnAdLoaded(const std::string& placement) {
  {
    std::lock_guard lock(mMutex);
    isLoading = false;
  }
  onAdLoadSuccess.Invoke(placement);
}

void TopInterstitialAd::OnAdLoadFailed(const std::string& placement, const std::string& code,
                                       const std::string& message) {
  RewardLocation location;
  {
    std::lock_guard lock(mMutex);
    isLoading = false;
    location = rewardLocation;
  }
  onAdLoadError.Invoke(placement, code, message);
  // Analytics belong to the main thread; the network reports on its own.
  ThreadManager::runOnMainThread([location, code] { AdImpressionReport::LoadFailed("inter", location, code); });
}

void TopInterstitialAd::OnAdShown(const std::string& placement, const AdImpressionInfo& info) {
  RewardLocation location;
  {
    std::lock_guard lock(mMutex);
    location = rewardLocation;
  }
  ++AdStats::Current().interstitialsShown;
  onAdLoadShow.Invoke(placement);
  // Captures copies, since the action may run frames later, when the callback's references are
  // gone and the wrapper may be too.
  ThreadManager::runOnMainThread([info, location] {
    auto* dot = DotManager::Instance();
    dot->sendEvent("ad_inter_show", DottingType::Af);
    dot->sendEvent("ad_inter_show", DottingType::Tga,
                   DotManager::Properties{{"ad_location", RewardLocationName(location)}, {"ad_type", "inter"}});
    dot->UserAdd(std::string_view("ad_count_inter"), 1);
    AdImpressionReport::Impression(info, location);
  });
}

void TopInterstitialAd::OnAdClosed(const std::string& placement, const AdImpressionInfo&, bool) {
  onAdLoadClose.Invoke(placement);
}

void TopInterstitialAd::OnAdClicked(const std::string& placement, const AdImpressionInfo&) {
  onAdLoadClick.Invoke(placement);
}
