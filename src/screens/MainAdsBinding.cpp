/*
 * Accepts the name of the Root_Show placement alone and hands the close callback to the advert
 * manager; another name is logged and refused without running the callback.
 */
#include "screens/MainAdsBinding.h"

#include "ads/AdManager.h"
#include "framework/LogUtils.h"

bool MainAdsBinding::ShowInterPicAd(const std::string& placement, std::function<void()> onClosed) {
  if (placement != RewardLocationName(RewardLocation::Root_Show)) {
    LogUtils::LogError("MainAdsBinding", "no interstitial location named", placement);
    return false;
  }
  AdManager::Instance()->showInterPicAd(std::move(onClosed), RewardLocation::Root_Show);
  return true;
}
