/*
 * Plays the game one step at a time: Tick first lets the helper bots act, then, for the kinds that
 * play the street, taps what it finds there at a fixed interval. Street targets, the agreement
 * button and SpecialBot's targets all go through Tap, which counts them and posts the pointer
 * event.
 */
#include "HeadlessBot.h"

#include <vector>

#include "HeadlessTap.h"
#include "engine/Button.h"
#include "engine/PointerEvent.h"
#include "street/CustomerHeart.h"
#include "street/CustomerReward.h"
#include "street/CustomerSpecial.h"

// Unknown text returns false and leaves kind as the caller set it.
bool HeadlessBot::ParseKind(const std::string& text, Kind& kind) {
  if (text == "idle") kind = Kind::Idle;
  else if (text == "casual") kind = Kind::Casual;
  else if (text == "active") kind = Kind::Active;
  else return false;
  return true;
}

const char* HeadlessBot::KindName(Kind kind) {
  switch (kind) {
    case Kind::Idle: return "idle";
    case Kind::Casual: return "casual";
    case Kind::Active: return "active";
  }
  return "active";
}

void HeadlessBot::Tick() {
  mTurns.Tick();
  AcceptAgreement();
  mProgression.Tick();
  mEconomy.Tick();
  mCashOut.Tick();
  // mNextTap starts at 0, so the first street round comes at once. Later rounds are timed from the
  // current time, so a long step is not followed by a burst of taps.
  if (mKind == Kind::Idle || mEngine.time() < mNextTap) return;
  mNextTap = mEngine.time() + kTapInterval;
  TapStreet();
  mSpecial.Tick(mEngine, [this](engine::Node& n) { Tap(n); });
}

void HeadlessBot::AcceptAgreement() {
  if (mAccepted) return;
  engine::Node* prompt = mEngine.scene().FindNode("Vc");
  if (!prompt || !prompt->ActiveInHierarchy()) return;
  engine::Node* accept = prompt->Find("Btn_Go");
  // If Find gives nothing, the walk takes the first node of that name it meets.
  if (!accept) {
    prompt->Walk([&](engine::Node& n) {
      if (!accept && n.name() == "Btn_Go") accept = &n;
    });
  }
  if (!accept) return;
  Tap(*accept);
  mAccepted = true;
}

void HeadlessBot::TapStreet() {
  engine::Node* street = mEngine.scene().FindNode("Games");
  if (!street || ProgressionBot::GuideCoversStreet()) return;
  // Collect first: a tap may destroy the tapped object or add new ones.
  std::vector<engine::Handle<engine::Node>> targets;
  street->Walk([&](engine::Node& n) {
    if (!n.ActiveInHierarchy()) return;
    // An order bubble; a special customer's bubble opens a dialog and waits for SpecialBot.
    const bool bubble = n.GetComponent<engine::Button>() != nullptr && !n.GetComponentInParent<CustomerSpecial>();
    const bool pile = n.GetComponent<CustomerReward>() != nullptr;
    const bool heart = n.GetComponent<CustomerHeart>() != nullptr;
    if (bubble || pile || heart) targets.emplace_back(&n);
  });
  // An earlier tap in this loop may have removed or hidden a later target, so each handle is
  // resolved and checked again.
  for (auto& target : targets)
    if (engine::Node* node = target.Get(); node && node->ActiveInHierarchy()) Tap(*node);
}

void HeadlessBot::Tap(engine::Node& node) {
  ++mTaps;
  PostTap(mEngine, node);
}
