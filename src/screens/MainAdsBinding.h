#pragma once
// The main panel's idle interstitial through the advert manager: the picture interstitial
// at the "Root_Show" location, whose close (or, with no interstitial ready, the request
// itself) runs the panel's action.

#include "screens/IMainAds.h"

class MainAdsBinding final : public IMainAds {
 public:
  // Answers whether the request reached the advert manager (an unknown location does not).
  bool ShowInterPicAd(const std::string& placement, std::function<void()> onClosed) override;
};
