#pragma once
// The hot-sale dialog. Opening it opens the pot (PromotionManager::GoPromotion), plays the
// start picture's pop and then starts the 20-second rush: the mask turns clear so the street
// shows, the promotion music plays and "MSG_PROMOTION" (true) tells the main panel and every
// customer. During the rush "PromotioningText" shows the pot. When the main panel's countdown
// reaches 0 it calls EndPromotion: the result (customers served, red envelope, gold) is shown
// and the street's music is back. The pot is paid only through the "Sale_Double" video;
// closing without it pays nothing. Either way the promotion ends (hearts back to 0, one more
// promotion counted) and "MSG_STOP_PRO_SERIVCE" resumes the main panel's automatic service.

#include "engine/Node.h"
#include "engine/Text.h"
#include "framework/DialogBase.h"
#include "framework/MsgRoles.h"

class DialogPromotion : public DialogBase, public IMsgSender {
  SNACK_VIEW(DialogPromotion)
 public:
  static constexpr const char* kStartSound = "Audio/clickpromotion";
  static constexpr const char* kRushMusic = "Audio/promotion";
  static constexpr const char* kStreetMusic = "Audio/bgbgm";
  static constexpr const char* kVideoToast = "观看完整视频，可翻倍领取热卖收入";
  static constexpr float kRushMaskAlpha = 0;
  static constexpr float kResultMaskAlpha = 0.6f;
  static constexpr double kPopStepSeconds = 0.2;
  // Drawing order of the pot's flights (above the dialogs).
  static constexpr int32_t kPayLayerOrder = 400;

  // The open promotion dialog; cleared when it is destroyed.
  static inline engine::Handle<DialogPromotion> Instacne;

  engine::Node* Start = nullptr;
  engine::Node* StartImage = nullptr;
  engine::Node* Ing = nullptr;
  engine::Node* End = nullptr;
  engine::Text* PromotioningText = nullptr;
  engine::Text* CustomerText = nullptr;
  engine::Text* PromotionRewardText = nullptr;
  engine::Text* PromotionRevenueText = nullptr;

  DialogPromotion() = default;
  DialogPromotion(const DialogPromotion& other) : DialogBase(other), IMsgSender(other) {}

  void OnInit(const MsgArgs& args) override;
  void OnClick(engine::Node* node) override;
  void OnDestroy() override;

  // The rush is over: the result.
  void EndPromotion();
  // The result texts from the pot.
  void SetReward();

  // Where the rush stands: the start pop, the rush, the result.
  bool IsRushing() const { return Ing && Ing->activeSelf(); }
  bool ShowsResult() const { return End && End->activeSelf(); }
  // The pot went to the player (the video was granted).
  bool PotPaid() const { return mPaid; }

 protected:
  void OnInitFront() override;
  void OnInitSkinFront() override;

 private:
  void FindNodes();
  void PlayStart();
  // The start picture's pop ended: the rush begins.
  void StartRush();
  void SetMaskAlpha(float alpha);
  void SwitchMusic(const char* track);
  // The pot goes to the player: cash claimed from the server, gold, served customers.
  void PayPot();
  // Paid or not, the promotion is over and the dialog closes.
  void Finish();

  bool mFinished = false;
  bool mPaid = false;
};
