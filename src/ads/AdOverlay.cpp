/*
 * Mirrors the ad client's presentations onto a fixed set of nodes. Bind builds the nodes once,
 * hidden; each Update then pumps the client and copies its full-screen, banner and native state
 * into them, so the client stays the only owner of what is shown. Control flows back in two
 * places: the countdown reaching zero calls Finish, and the close button calls Close with the
 * impression last drawn.
 */
#include "ads/AdOverlay.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "framework/LayerMgr.h"

namespace {

engine::Node* Child(engine::Node* parent, const char* name, base::Vec2 size, base::Vec2 position) {
  engine::Node* node = parent->AddChild(name);
  node->rect().sizeDelta = size;
  node->rect().anchoredPosition = position;
  return node;
}

engine::Image* Fill(engine::Node* node, base::Color color) {
  auto* image = node->AddComponent<engine::Image>();
  image->color = color;
  return image;
}

engine::Text* Label(engine::Node* node, int size, base::Color color) {
  auto* text = node->AddComponent<engine::Text>();
  text->fontSize = size;
  text->color = color;
  return text;
}

}  // namespace

// Binding again only swaps the client, because the nodes are built the first time and reused. A
// null client is allowed and hides everything at the next Update.
void AdOverlay::Bind(std::shared_ptr<AdNetworkClient> client) {
  mClient = std::move(client);
  if (!mFullScreen) Build();
}

void AdOverlay::Build() {
  engine::Node* root = node();
  root->rect().sizeDelta = {720, 1280};
  if (auto* layers = LayerMgr::GetInstance()) layers->SetLayer(root, LayerType::Notice);
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = kSortingOrder;
  canvas->sortingLayerName = LayerMgr::kSortingLayer;
  root->AddComponent<engine::GraphicRaycaster>();

  // Full screen: a dark cover that takes every tap, the advert's picture and its controls.
  mFullScreen = Child(root, "AdFullScreen", {720, 1280}, {0, 0});
  Fill(mFullScreen, base::Color(0.05f, 0.05f, 0.08f, 0.94f));
  mTitle = Label(Child(mFullScreen, "AdTitle", {600, 60}, {0, 470}), 34, base::Color::White());
  engine::Node* creative = Child(mFullScreen, "AdCreative", {600, 600}, {0, 40});
  Fill(creative, base::Color(0.98f, 0.62f, 0.20f, 1));
  mCreativeText = Label(Child(creative, "AdCreativeText", {560, 200}, {0, 0}), 40, base::Color::White());
  mCountdown = Label(Child(mFullScreen, "AdCountdown", {600, 80}, {0, -380}), 36, base::Color::White());
  mClose = Child(mFullScreen, kCloseButton, {120, 64}, {270, 560});
  Fill(mClose, base::Color(1, 1, 1, 0.9f));
  Label(Child(mClose, "AdCloseText", {120, 64}, {0, 0}), 28, base::Color::Black())->text = "关闭";
  // The button's listener holds a handle instead of a raw pointer, so a click after the overlay is
  // gone finds null and does nothing.
  engine::Handle<AdOverlay> self(this);
  mClose->AddComponent<engine::Button>()->onClick.AddListener([self] {
    if (AdOverlay* overlay = self.Get()) overlay->OnClose();
  });
  mFullScreen->SetActive(false);

  // Positions count from the canvas centre: a strip 100 high centred at -590 spans -640 to -540,
  // flush with the bottom edge of the 1280 canvas.
  mBanner = Child(root, "AdBanner", {720, 100}, {0, -590});
  Fill(mBanner, base::Color(0.20f, 0.45f, 0.85f, 1));
  mBannerText = Label(Child(mBanner, "AdBannerText", {700, 90}, {0, 0}), 28, base::Color::White());
  mBanner->SetActive(false);

  mNative = Child(root, "AdNative", {614, 345}, {0, 0});
  Fill(mNative, base::Color(0.30f, 0.70f, 0.45f, 1));
  mNativeText = Label(Child(mNative, "AdNativeText", {580, 300}, {0, 0}), 30, base::Color::White());
  mNative->SetActive(false);
}

// Both flags are needed: after a rewarded video ends, the button's own flag stays set while its
// parent is hidden.
bool AdOverlay::CloseShown() const { return mClose && mFullScreen && mFullScreen->activeSelf() && mClose->activeSelf(); }

void AdOverlay::Update(float) {
  // Until Bind has built the nodes there is nothing to update, and the sync methods use them
  // unchecked.
  if (!mFullScreen) return;
  // Pumped before the syncs, so they read the client's state after any loads reported in this
  // frame.
  if (mClient) mClient->Pump();
  SyncFullScreen();
  SyncBanner();
  SyncNative();
}

void AdOverlay::SyncFullScreen() {
  auto shown = mClient ? mClient->FullScreen() : std::nullopt;
  if (!shown) {
    // Clearing the impression along with the nodes makes OnClose ignore a late tap.
    mFullScreen->SetActive(false);
    mShownImp.clear();
    mSecondsLeft = -1;
    mRewardGranted = false;
    return;
  }
  mFullScreen->SetActive(true);
  mShownImp = shown->info.impId;
  const int64_t elapsed = mClient->NowMillis() - shown->shownAtMs;
  const bool rewarded = shown->info.format == "rewarded_video";
  mTitle->text = rewarded ? "激励视频" : "广告";
  mCreativeText->text = fmt::format("{0}\n{1}", shown->info.network, shown->info.placementName);
  mRewardGranted = shown->rewarded;
  if (rewarded) {
    const int64_t left = std::max<int64_t>(0, shown->info.videoMs - elapsed);
    // Rounded up, so zero appears only when the video is really over: of 15000 ms with 14200
    // elapsed, 800 are left and (800 + 999) / 1000 gives 1.
    mSecondsLeft = static_cast<int>((left + 999) / 1000);
    mCountdown->text = shown->rewarded ? "已获得奖励" : left > 0 ? fmt::format("{0}秒后获得奖励", mSecondsLeft) : "正在确认奖励…";
    // Checked every frame, so Finish is called until the presentation comes back with
    // finishReported set. The text meanwhile says the reward is being confirmed, and changes to
    // granted only once rewarded is set.
    if (left == 0 && !shown->finishReported) mClient->Finish(shown->info.impId);
    mClose->SetActive(true);
  } else {
    mSecondsLeft = -1;
    // The same rounding applies to the close delay: 5000 ms with 3200 elapsed shows 2. The button
    // appears when the number disappears.
    const int64_t left = std::max<int64_t>(0, shown->info.closeDelayMs - elapsed);
    mCountdown->text = left > 0 ? fmt::format("{0}", (left + 999) / 1000) : "";
    mClose->SetActive(left == 0);
  }
}

void AdOverlay::SyncBanner() {
  auto banner = mClient ? mClient->Banner() : std::nullopt;
  mBanner->SetActive(banner.has_value());
  if (banner) mBannerText->text = "广告 · " + banner->info.network;
}

void AdOverlay::SyncNative() {
  auto native = mClient ? mClient->Native() : std::nullopt;
  mNative->SetActive(native.has_value());
  if (!native) return;
  // The requested height is measured from the top of the canvas to the card's top edge.
  mNative->rect().anchoredPosition = {0, 640 - native->y - 345.0f / 2};
  mNativeText->text = "推荐 · " + native->info.network;
}

// Closes the impression recorded by the last sync, the one the player was looking at when tapping.
void AdOverlay::OnClose() {
  if (!mClient || mShownImp.empty() || !CloseShown()) return;
  mClient->Close(mShownImp);
}
