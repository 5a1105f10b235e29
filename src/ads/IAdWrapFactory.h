#pragma once
// Makes the advert wrappers AdManager owns, one per kind, over the ad network in use.
// The game installs the factory of its network at start-up; tests install fakes.

#include <memory>
#include <string>

#include "ads/AdUnitId.h"
#include "ads/AdWrap.h"

class IAdWrapFactory {
 public:
  virtual ~IAdWrapFactory() = default;
  // Interstitial, InterstitialPic and Reward kinds.
  virtual std::shared_ptr<AdWrap> Create(AdKind kind, const std::string& placement) = 0;
  virtual std::shared_ptr<BannerAdWrap> CreateBanner(const std::string& placement) = 0;
  virtual std::shared_ptr<NativeAdWrap> CreateNative(const std::string& placement) = 0;
  // The network's custom key/values given at Init ("channel").
  virtual void SetCustomData(const std::string& key, const std::string& value) = 0;
};
