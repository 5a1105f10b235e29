/*
 * Loads and shows one native placement directly through the network client. loadAd converts the
 * card's canvas size to screen pixels and requests it, the callbacks clear the loading flag and
 * raise the slots, and readiness is asked of the client each time instead of being stored here.
 */
#include "ads/TopNativeAd.h"

#include "engine/Engine.h"
#include "engine/Screen.h"

TopNativeAd::TopNativeAd(std::string placement, std::shared_ptr<AdNetworkClient> client)
    : adId(std::move(placement)), mClient(std::move(client)) {
  mClient->SetListener(adId, this);
}

// The client was given a plain pointer to this object, so it is unregistered before the object
// goes away.
TopNativeAd::~TopNativeAd() { mClient->SetListener(adId, nullptr); }

void TopNativeAd::loadAd() {
  if (adId.empty() || isLoading) return;
  // The fallback width, used when no engine is running or the scene has no node named "Canvas".
  float canvasWidth = engine::Screen::kReferenceWidth;
  if (auto* engine = engine::Engine::TryCurrent())
    if (engine::Node* canvas = engine->scene().FindNode("Canvas")) canvasWidth = canvas->rect().sizeDelta.x;
  // On a canvas 1080 units wide and a 1440 pixel screen the factor is 0.75, so 614 x 345 units
  // become 818 x 460 pixels; the casts cut off the fraction.
  scaleFactor = canvasWidth / static_cast<float>(engine::Screen::width());
  newAdWidth = static_cast<int>(adWidth / scaleFactor);
  newAdHeight = static_cast<int>(adHeight / scaleFactor);
  isLoading = true;
  mClient->Load(adId, {{"gdtad_width", "-1"},
                       {"gdtad_height", "-1"},
                       {"tt_image_width", std::to_string(newAdWidth)},
                       {"tt_image_height", std::to_string(newAdHeight)},
                       {"size", std::to_string(newAdWidth) + "x" + std::to_string(newAdHeight)}});
}

void TopNativeAd::showAd(float height, RewardLocation location) {
  if (isAdReady()) mClient->Show(adId, RewardLocationName(location), height);
}

void TopNativeAd::HideAd() { mClient->Hide(adId); }

bool TopNativeAd::isAdReady() { return mClient->IsReady(adId); }

void TopNativeAd::OnAdLoaded(const std::string& placement) {
  isLoading = false;
  onAdLoadSuccess.Invoke(placement);
}
void TopNativeAd::OnAdLoadFailed(const std::string& placement, const std::string& code, const std::string& message) {
  // Without this a failed load would block later loadAd calls.
  isLoading = false;
  onAdLoadError.Invoke(placement, code, message);
}
void TopNativeAd::OnAdShown(const std::string& placement, const AdImpressionInfo&) { onAdLoadShow.Invoke(placement); }
void TopNativeAd::OnAdClosed(const std::string& placement, const AdImpressionInfo&, bool) {
  onAdLoadClose.Invoke(placement);
}
void TopNativeAd::OnAdClicked(const std::string& placement, const AdImpressionInfo&) { onAdLoadClick.Invoke(placement); }
