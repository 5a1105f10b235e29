/*
 * Polls the advert overlay once a step and decides when to post a click on its close button.
 * mEndedAt carries the moment a countdown ran out from one step to the next.
 */
#include "AdWatcher.h"

#include "ads/AdOverlay.h"
#include "engine/Button.h"

void AdWatcher::Tick() {
  if (mKind == HeadlessBot::Kind::Idle || !AdOverlay::HasInstance()) return;
  AdOverlay* overlay = AdOverlay::Instance();
  if (!overlay->FullScreenShown()) {
    mEndedAt = -1;
    return;
  }
  const bool rewarded = overlay->SecondsLeft() >= 0;
  if (!rewarded) {
    if (overlay->CloseShown()) Close();
    return;
  }
  if (mKind != HeadlessBot::Kind::Active) {
    Close();  // skipped: closed before its end
    return;
  }
  if (overlay->SecondsLeft() > 0) return;
  // Set only at the first step that sees zero, so a video ending at 40 is closed by 43 without a
  // reward.
  if (mEndedAt < 0) mEndedAt = mEngine.time();
  if (overlay->RewardGranted() || mEngine.time() - mEndedAt >= kRewardWait) Close();
}

void AdWatcher::Close() {
  engine::Node* button = mEngine.scene().FindNode(AdOverlay::kCloseButton);
  if (!button || !button->ActiveInHierarchy()) return;
  // The button may be gone or hidden when the click is delivered.
  engine::Handle<engine::Node> handle(button);
  // Delivered like a tap: at the start of the next step.
  mEngine.PostInput([handle] {
    engine::Node* node = handle.Get();
    if (!node || !node->ActiveInHierarchy()) return;
    if (auto* b = node->GetComponent<engine::Button>()) b->Click();
  });
  ++mCloses;
  mEndedAt = -1;
}
