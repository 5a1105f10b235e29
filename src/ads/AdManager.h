#pragma once
// The one place through which the game asks for adverts. It owns one wrapper per advert
// kind, creates and pre-loads them once the player has logged in (Init), and offers:
//  - rewarded videos: showRewardAd(action, location) runs `action` on the main thread only
//    when the video reports its reward; checkAd adds the server's check of the view;
//  - picture interstitials: showInterPicAd(action, location) runs `action` when it closes;
//  - a plain interstitial, a banner and a native advert.
// With the advert switch off (isShowAd false, the "ads.show_ads" setting) no advert is shown
// and rewarded requests are granted at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdUnitId.h"
#include "ads/AdWrap.h"
#include "ads/IAdWrapFactory.h"
#include "ads/RewardLocation.h"
#include "base/Decimal.h"
#include "framework/SingletonMono.h"

class AdManager : public Common::SingletonMono<AdManager> {
  SNACK_COMPONENT(AdManager)
 public:
  static constexpr const char* kNoVideoTip = "不能频繁观看广告，请于1s后重试";
  static constexpr const char* kCheckFailedTip = "请求异常,请稍后重试";

  std::shared_ptr<AdWrap> mInterstitialAd;
  std::shared_ptr<AdWrap> mInterstitialPicAd;
  std::shared_ptr<AdWrap> mRewardAd;
  std::shared_ptr<BannerAdWrap> mBannerAd;
  std::shared_ptr<NativeAdWrap> mNativeAd;
  bool isShowAd = true;
  bool isCloseBanner = false;

  void Awake() override;
  bool WantsUpdate() const override { return false; }

  // After the main user record arrived: the network's custom data, then cacheAd.
  void Init();
  void cacheAd();

  void showRewardAd(std::function<void()> action, RewardLocation location);
  void checkShowRewardAd(std::function<void()> action, RewardLocation location);
  bool hasRewardAd();
  bool hasInterAd();
  bool hasInterPicAd();
  void showInterPicAd(std::function<void()> action, RewardLocation location);
  void showInterAd(std::function<void()> action);
  void checkAd(std::function<void(base::Decimal)> actionSuccess, RewardLocation location, int32_t isMoney,
               int32_t redId, int32_t type, base::Decimal money);

  void loadBanner();
  void showBannerAd();
  void hideBannerAd();
  void cleanBannerAd();
  void showNativeAd(float y, RewardLocation location);
  void removeNativeAd();

  bool IsShowAd() const { return isShowAd; }

  // A screen's interstitial roll: draws r in 0..99 from the game's seeded source and passes
  // when r <= percentage (0 passes 1 in 100, 99 or more always, a negative value never).
  static bool InterstitialChance(int32_t percentage);

  // The wrappers' maker; none: the game's own ad network when one is configured or embedded
  // (AdNetworkWrapFactory::FromSettings). Setting none also ends that network's client.
  static void SetWrapFactory(std::shared_ptr<IAdWrapFactory> factory) { factorySlot() = std::move(factory); }
  static IAdWrapFactory* WrapFactory();
  // Whether the novice guide is running (the picture-interstitial gate); none: the record's
  // guide flag (the guide runs until IsGuide is set).
  static void SetNoviceCheck(std::function<bool()> isNovice) { noviceSlot() = std::move(isNovice); }

 private:
  void ShowReward(std::function<void()> action, RewardLocation location, bool checked);
  // The manager's own handlers run on the callback's thread and touch only the wrapper.
  static void callBackRewardClose(AdWrap& wrap);
  static void checkCallBackRewardClose(AdWrap& wrap);
  void showInterPic(std::function<void(const std::string&)> closer, RewardLocation location);
  void showInter(std::function<void(const std::string&)> closer);
  static void callBackInterstitialPicClose(AdWrap& wrap);
  static void callBackInterstitialClose(AdWrap& wrap);
  void callBackBannerLoadSuccess(const std::string& placement);
  void OnCheckAnswer(const std::function<void(base::Decimal)>& actionSuccess, int32_t isMoney, int32_t redId,
                     int32_t type, const base::Decimal& money);
  void LoadReward();

  std::shared_ptr<AdWrap>& WrapOf(AdKind kind);
  // The wrapper of `kind`, created if missing; none when no network can make one.
  AdWrap* Ensure(AdKind kind);
  static bool IsNovice();
  static void Tip(const std::string& text);
  static void ClearAllButReward(AdWrap& wrap);

  static std::shared_ptr<IAdWrapFactory>& factorySlot() {
    static std::shared_ptr<IAdWrapFactory> factory;
    return factory;
  }
  static std::function<bool()>& noviceSlot() {
    static std::function<bool()> check;
    return check;
  }

  AdUnitId mUnits;
};
