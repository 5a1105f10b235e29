#pragma once
// The interstitial advert the idle timer shows (AdManager.showInterPicAd); the panel's
// default is MainAdsBinding. This base shows none (tests derive their fakes from it).

#include <functional>
#include <string>

class IMainAds {
 public:
  virtual ~IMainAds() = default;

  // Shows an interstitial at the placement; answers whether one is shown. `onClosed` runs on
  // the main thread when a shown advert closes, and never for one that is not shown.
  virtual bool ShowInterPicAd(const std::string& /*placement*/, std::function<void()> /*onClosed*/) { return false; }
};
