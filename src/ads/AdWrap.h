#pragma once
// The advert wrapper AdManager drives, one per advert kind: load, show at a location, ask
// whether an advert is ready, and six callback slots the wrapper raises. Slots may be raised
// on the ad network's own thread.

#include <string>

#include "ads/AdCallback.h"
#include "ads/RewardLocation.h"

class AdWrap {
 public:
  virtual ~AdWrap() = default;

  AdCallback<const std::string&> onAdLoadSuccess;                                          // placement
  AdCallback<const std::string&, const std::string&, const std::string&> onAdLoadError;    // placement, code, message
  AdCallback<const std::string&> onAdLoadShow;
  AdCallback<const std::string&> onAdLoadClick;
  AdCallback<const std::string&> onAdLoadClose;
  AdCallback<const std::string&> onAdLoadReward;

  virtual void loadAd() = 0;
  // Shows the advert if one is ready and remembers the location for the advert events.
  virtual void showAd(RewardLocation location) = 0;
  virtual bool isAdReady() = 0;
};

class NativeAdWrap : public AdWrap {
 public:
  using AdWrap::showAd;
  // Shows the native advert at vertical position `height` (canvas units from the top).
  virtual void showAd(float height, RewardLocation location) = 0;
  virtual void HideAd() = 0;
};

class BannerAdWrap : public AdWrap {
 public:
  virtual void hideAd() = 0;
  virtual void cleanAd() = 0;
};
