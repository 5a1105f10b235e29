/*
 * Passes rewarded-video traffic between the network client and the wrapper of each placement.
 * Requests go straight to the client, while callbacks are matched by placement name in a map of
 * weak references. Wrappers are therefore not kept alive by this object, and a callback for one
 * that is gone ends without effect.
 */
#include "ads/WrapATRewardVideoAd.h"

void WrapATRewardVideoAd::setListener(std::weak_ptr<IAdNetworkListener> listener, const std::string& placement) {
  {
    std::lock_guard lock(mMutex);
    // The count test comes first so that the index operator does not insert an empty entry. The
    // first wrapper stays for as long as it lives.
    if (mListeners.count(placement) && !mListeners[placement].expired()) return;
    mListeners[placement] = std::move(listener);
  }
  // Done after the entry is stored, so a callback that follows registration already finds its
  // wrapper.
  mClient->SetListener(placement, this);
}

void WrapATRewardVideoAd::loadVideoAd(const std::string& placement, const std::map<std::string, std::string>& extras) {
  mClient->Load(placement, extras);
}
bool WrapATRewardVideoAd::hasAdReady(const std::string& placement) { return mClient->IsReady(placement); }
void WrapATRewardVideoAd::showAd(const std::string& placement, const std::string& scenario) {
  mClient->Show(placement, scenario);
}

// The lock covers only the lookup. The caller runs the wrapper's method after it is released, so
// that method may call back into this object without a deadlock.
std::shared_ptr<IAdNetworkListener> WrapATRewardVideoAd::ListenerOf(const std::string& placement) {
  std::lock_guard lock(mMutex);
  auto it = mListeners.find(placement);
  return it == mListeners.end() ? nullptr : it->second.lock();
}

void WrapATRewardVideoAd::OnAdLoaded(const std::string& placement) {
  if (auto l = ListenerOf(placement)) l->OnAdLoaded(placement);
}
void WrapATRewardVideoAd::OnAdLoadFailed(const std::string& placement, const std::string& code,
                                         const std::string& message) {
  if (auto l = ListenerOf(placement)) l->OnAdLoadFailed(placement, code, message);
}
void WrapATRewardVideoAd::OnAdShown(const std::string& placement, const AdImpressionInfo& info) {
  if (auto l = ListenerOf(placement)) l->OnAdShown(placement, info);
}
void WrapATRewardVideoAd::OnAdRewarded(const std::string& placement, const AdImpressionInfo& info) {
  if (auto l = ListenerOf(placement)) l->OnAdRewarded(placement, info);
}
void WrapATRewardVideoAd::OnAdClosed(const std::string& placement, const AdImpressionInfo& info, bool rewarded) {
  if (auto l = ListenerOf(placement)) l->OnAdClosed(placement, info, rewarded);
}
void WrapATRewardVideoAd::OnAdClicked(const std::string& placement, const AdImpressionInfo& info) {
  if (auto l = ListenerOf(placement)) l->OnAdClicked(placement, info);
}
