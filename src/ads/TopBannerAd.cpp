/*
 * Connects one banner placement to the network client. The constructor registers the object as
 * listener, loadAd requests a strip sized to the screen, and OnAdLoaded sets the flag that showAd,
 * hideAd and cleanAd depend on.
 */
#include "ads/TopBannerAd.h"

#include "engine/Screen.h"

TopBannerAd::TopBannerAd(std::string placement, std::shared_ptr<AdNetworkClient> client)
    : adId(std::move(placement)), mClient(std::move(client)) {
  mClient->SetListener(adId, this);
}

TopBannerAd::~TopBannerAd() { mClient->SetListener(adId, nullptr); }

void TopBannerAd::loadAd() {
  if (adId.empty()) return;
  // Cleared before the request, so until OnAdLoaded arrives showAd and hideAd do nothing; a failed
  // load leaves it cleared.
  isLoaded = false;
  const int width = engine::Screen::width();
  const int height = BannerHeight(engine::Screen::height());
  // A 1080 x 2400 screen asks for "1080x150", and a 1080 x 1920 screen for "1080x100".
  mClient->Load(adId, {{"banner_size", std::to_string(width) + "x" + std::to_string(height)}});
}

void TopBannerAd::showAd(RewardLocation location) {
  if (isLoaded) mClient->Show(adId, RewardLocationName(location));
}

void TopBannerAd::hideAd() {
  if (isLoaded) mClient->Hide(adId);
}

// Unlike hideAd, this also drops the loaded flag, so the banner needs a new loadAd before it can
// be shown again.
void TopBannerAd::cleanAd() {
  if (!isLoaded) return;
  mClient->Hide(adId);
  isLoaded = false;
}

void TopBannerAd::OnAdLoaded(const std::string& placement) {
  isLoaded = true;
  onAdLoadSuccess.Invoke(placement);
}
void TopBannerAd::OnAdLoadFailed(const std::string& placement, const std::string& code, const std::string& message) {
  onAdLoadError.Invoke(placement, code, message);
}
void TopBannerAd::OnAdShown(const std::string& placement, const AdImpressionInfo&) { onAdLoadShow.Invoke(placement); }
void TopBannerAd::OnAdClosed(const std::string& placement, const AdImpressionInfo&, bool) {
  onAdLoadClose.Invoke(placement);
}
void TopBannerAd::OnAdClicked(const std::string& placement, const AdImpressionInfo&) { onAdLoadClick.Invoke(placement); }
