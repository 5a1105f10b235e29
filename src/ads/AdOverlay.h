#pragma once
// What the ad network shows, drawn above everything else (the Notice layer): a rewarded
// video or an interstitial as a full-screen overlay, a banner as a strip at the bottom, a
// native advert as a card at its requested height. A rewarded video counts down its length
// and has a close button from the start (closing before the end grants nothing); an
// interstitial's close button appears after its delay. When the countdown reaches zero the
// overlay tells the network the video played to its end; the network decides the reward.
//
// Nodes (found by name; the headless player taps "Btn_AdClose"):
//   AdOverlay/AdFullScreen/{AdTitle, AdCreative, AdCountdown, Btn_AdClose}
//   AdOverlay/AdBanner, AdOverlay/AdNative

#include <memory>
#include <string>

#include "ads/AdNetworkClient.h"
#include "engine/Text.h"
#include "framework/SingletonMono.h"

class AdOverlay : public Common::SingletonMono<AdOverlay> {
  SNACK_COMPONENT(AdOverlay)
 public:
  static constexpr const char* kCloseButton = "Btn_AdClose";
  static constexpr int kSortingOrder = 5000;

  // The network whose presentations are drawn; none hides everything.
  void Bind(std::shared_ptr<AdNetworkClient> client);
  void Update(float deltaTime) override;

  // The shown full-screen advert's seconds left (rewarded videos), -1 when none plays.
  int SecondsLeft() const { return mSecondsLeft; }
  bool FullScreenShown() const { return mFullScreen && mFullScreen->activeSelf(); }
  bool CloseShown() const;
  // The shown rewarded video's reward was granted by the network.
  bool RewardGranted() const { return mRewardGranted; }

 private:
  void Build();
  void SyncFullScreen();
  void SyncBanner();
  void SyncNative();
  void OnClose();

  std::shared_ptr<AdNetworkClient> mClient;
  engine::Node* mFullScreen = nullptr;
  engine::Node* mClose = nullptr;
  engine::Text* mTitle = nullptr;
  engine::Text* mCountdown = nullptr;
  engine::Text* mCreativeText = nullptr;
  engine::Node* mBanner = nullptr;
  engine::Text* mBannerText = nullptr;
  engine::Node* mNative = nullptr;
  engine::Text* mNativeText = nullptr;
  std::string mShownImp;
  int mSecondsLeft = -1;
  bool mRewardGranted = false;
};
