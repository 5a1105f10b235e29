#include "framework/UITweener.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/UiJson.h"

using engine::Ease;

UITweener::UITweener(const UITweener& other)
    : engine::Component(other),
      isEditorDisabled(other.isEditorDisabled),
      style(other.style),
      ease(other.ease),
      delay(other.delay),
      duration(other.duration),
      IsStartRun(other.IsStartRun),
      onFinished(other.onFinished),
      onDelayFinished(other.onDelayFinished) {}

void UITweener::Start() {
  if (IsStartRun) PlayForward();
}

void UITweener::Stop() {
  tween_.Kill();
  tween_ = engine::Tween();
}

int UITweener::LegCount() const {
  switch (runStyle_) {
    case Style::Once: return 1;
    case Style::ThereAndBack: return 2;
    case Style::Loop:
    case Style::PingPong: return 0;
  }
  return 0;
}

void UITweener::Play(bool forward) {
  OnPlay();
  Stop();
  runStyle_ = style;
  runStart_ = forward ? Point::From : Point::To;
  runEnd_ = forward ? Point::To : Point::From;
  if (SwapsEnds()) std::swap(runStart_, runEnd_);
  runDelay_ = std::max(0.0f, delay);
  runDuration_ = std::max(0.0f, duration);
  runEase_ = ease;
  runBegun_ = false;

  // The engine tween is only the clock of the run; Tick works out the leg and the eased
  // progress itself. A finite run is one linear tween over all its legs (so completing it
  // early lands on the true end); an endless one loops one leg and counts legs by time.
  const int legs = LegCount();
  tween_ = engine::Engine::Current()
               .tweens()
               .Value(0, 1, legs > 0 ? runDuration_ * legs : runDuration_, [this](float p) { Tick(p); })
               .SetEase(Ease::Linear)
               .SetDelay(runDelay_)
               .SetLoops(legs > 0 ? 1 : -1)
               .SetTarget(this);
  if (runStyle_ == Style::Once)
    tween_.OnComplete([this] {
      // Copied: the callback may destroy this component (a tip removing itself).
      auto finished = onFinished;
      if (finished) finished();
    });
  // Without a delay the value is at its start before anything is drawn.
  if (runDelay_ <= 0) BeginRun();
}

void UITweener::BeginRun() {
  runBegun_ = true;
  CaptureFound();
  if (runStyle_ != Style::PingPong) Apply(runStart_, runStart_, 0);
  if (onDelayFinished) onDelayFinished();
}

void UITweener::Tick(float progress) {
  if (!runBegun_) BeginRun();
  const int legs = LegCount();
  const double local = legs > 0 ? static_cast<double>(progress) * runDuration_ * legs
                                : std::max(0.0, tween_.Elapsed() - runDelay_);

  long leg;
  double fraction;
  if (runDuration_ <= 0) {
    leg = legs > 0 ? legs - 1 : 0;
    fraction = 1;
  } else {
    leg = static_cast<long>(std::floor(local / runDuration_));
    fraction = local / runDuration_ - static_cast<double>(leg);
    if (legs > 0 && (leg >= legs || progress >= 1)) {
      leg = legs - 1;
      fraction = 1;
    }
  }
  const float t = engine::EaseValue(runEase_, static_cast<float>(fraction));

  // A loop starts every later leg, and there-and-back ends, at `from` (the two ends taken
  // as exchanged when SwapsEnds): played backward, that is where the first leg arrived.
  const Point origin = SwapsEnds() ? Point::To : Point::From;
  switch (runStyle_) {
    case Style::Once: Apply(runStart_, runEnd_, t); break;
    case Style::Loop: Apply(leg == 0 ? runStart_ : origin, runEnd_, t); break;
    case Style::ThereAndBack:
      if (leg == 0)
        Apply(runStart_, runEnd_, t);
      else
        Apply(runEnd_, origin, t);
      break;
    case Style::PingPong:
      if (leg == 0)
        Apply(Point::Found, runEnd_, t);
      else if (leg % 2 == 1)
        Apply(runEnd_, runStart_, t);
      else
        Apply(runStart_, runEnd_, t);
      break;
  }
}

void UITweener::LoadFromJson(const nlohmann::json& fields) {
  using namespace engine::uijson;
  int styleValue = 0;
  if (ReadInt(fields, "style", styleValue) && styleValue >= 0 && styleValue <= 3) style = static_cast<Style>(styleValue);
  std::string easeName;
  if (ReadString(fields, "ease", easeName))
    if (auto named = engine::EaseFromName(easeName)) ease = *named;
  ReadFloat(fields, "delay", delay);
  ReadFloat(fields, "duration", duration);
  ReadBool(fields, "IsStartRun", IsStartRun);
  ReadBool(fields, "isEditorDisabled", isEditorDisabled);
}
