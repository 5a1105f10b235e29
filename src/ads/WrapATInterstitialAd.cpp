/*
 * Stands between the network client and the interstitial wrappers. setListener records a wrapper
 * under its placement and registers this object with the client; each callback then looks up the
 * wrapper by placement and passes the arguments on. The map is shared between threads and guarded
 * by mMutex, which is never held while a wrapper or the client is called.
 */
#include "ads/WrapATInterstitialAd.h"

void WrapATInterstitialAd::setListener(std::weak_ptr<IAdNetworkListener> listener, const std::string& placement) {
  {
    std::lock_guard lock(mMutex);
    // A living wrapper keeps its place and the new one is ignored. An expired entry is
    // overwritten, so a placement can be taken again once its wrapper is destroyed.
    if (mListeners.count(placement) && !mListeners[placement].expired()) return;
    mListeners[placement] = std::move(listener);
  }
  mClient->SetListener(placement, this);
}

void WrapATInterstitialAd::loadInterstitialAd(const std::string& placement, const std::map<std::string, std::string>& extras) {
  mClient->Load(placement, extras);
}
bool WrapATInterstitialAd::hasInterstitialAdReady(const std::string& placement) { return mClient->IsReady(placement); }
void WrapATInterstitialAd::showInterstitialAd(const std::string& placement, const std::string& scenario) {
  mClient->Show(placement, scenario);
}

// Gives null both for an unknown placement and for a wrapper already destroyed. Otherwise the
// returned pointer keeps the wrapper alive until its callback ends.
std::shared_ptr<IAdNetworkListener> WrapATInterstitialAd::ListenerOf(const std::string& placement) {
  std::lock_guard lock(mMutex);
  auto it = mListeners.find(placement);
  return it == mListeners.end() ? nullptr : it->second.lock();
}

void WrapATInterstitialAd::OnAdLoaded(const std::string& placement) {
  if (auto l = ListenerOf(placement)) l->OnAdLoaded(placement);
}
void WrapATInterstitialAd::OnAdLoadFailed(const std::string& placement, const std::string& code,
                                         const std::string& message) {
  if (auto l = ListenerOf(placement)) l->OnAdLoadFailed(placement, code, message);
}
void WrapATInterstitialAd::OnAdShown(const std::string& placement, const AdImpressionInfo& info) {
  if (auto l = ListenerOf(placement)) l->OnAdShown(placement, info);
}
void WrapATInterstitialAd::OnAdRewarded(const std::string& placement, const AdImpressionInfo& info) {
  if (auto l = ListenerOf(placement)) l->OnAdRewarded(placement, info);
}
void WrapATInterstitialAd::OnAdClosed(const std::string& placement, const AdImpressionInfo& info, bool rewarded) {
  if (auto l = ListenerOf(placement)) l->OnAdClosed(placement, info, rewarded);
}
void WrapATInterstitialAd::OnAdClicked(const std::string& placement, const AdImpressionInfo& info) {
  if (auto l = ListenerOf(placement)) l->OnAdClicked(placement, info);
}
