/*
 * Shows the server time left until the next midnight. OnInit finds the label, draws the first
 * value at once and starts a one-second timer only if time remains. Each tick calls Step, which
 * works out the rest anew from the server clock, so late ticks add no drift.
 */
#include "progression/DialogComeBackTomorrow.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "framework/ComponentEx.h"
#include "net/clock/TimeManager.h"

void DialogComeBackTomorrow::OnInitFront() {
  DialogBase::OnInitFront();
  SetGameDefaults(DialogName::DialogComeBackTomorrow);
}

void DialogComeBackTomorrow::OnInitSkinFront() { SetMainSkinPath(DialogSkinPath(DialogName::DialogComeBackTomorrow)); }

void DialogComeBackTomorrow::OnInit(const MsgArgs& args) {
  DialogBase::OnInit(args);
  NextWdTime = ComponentEx::SeachTrs<engine::Text>(node(), "NextWDTime");
  // Ends a timer left by an earlier OnInit, also when the early return below starts no new one.
  mTicker.Dispose();
  if (!Step()) return;
  // The callback holds a handle instead of `this`, so a tick that finds the dialog gone does
  // nothing.
  const engine::Handle<DialogComeBackTomorrow> self(this);
  mTicker = engine::Engine::Current().timers().Interval(1.0, [self](int64_t) {
    DialogComeBackTomorrow* dialog = self.Get();
    if (dialog && !dialog->Step()) dialog->mTicker.Dispose();
  });
}

bool DialogComeBackTomorrow::Step() {
  curtimer = TimeManager::Instance()->ServerTime();
  TimeZero = curtimer.AddDays(1).Date();
  const base::TimeSpan left = TimeZero - curtimer;
  const int64_t seconds = std::max<int64_t>(0, static_cast<int64_t>(left.TotalSeconds()));
  // With 3725 seconds left the parts are 1, 62 % 60 = 2 and 5, shown as 01:02:05.
  if (engine::Text* text = NextWdTime.Get())
    text->text = fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return seconds > 0;
}

void DialogComeBackTomorrow::OnClick(engine::Node* clicked) {
  DialogBase::OnClick(clicked);
  if (clicked && clicked->name() == "Btn_Close") {
    mTicker.Dispose();
    Close();
  }
}

void DialogComeBackTomorrow::OnDestroy() {
  mTicker.Dispose();
  DialogBase::OnDestroy();
}
