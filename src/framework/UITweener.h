#pragma once
// Base of the tween components that animate a node's property between `from` and `to`:
// dialog opening styles, the floating tip's rise and fade. Variants say which property
// (TweenPosition, TweenScale, TweenRotation, TweenAlpha); this class runs the styles.
//
// One run, with s -> e being from -> to when played forward and to -> from backward, each
// leg lasting `duration` with the `ease` curve, after `delay` seconds:
//   Once          the value jumps to s, tweens to e, then onFinished is called;
//   Loop          s -> e, again from s, without end;
//   ThereAndBack  s -> e -> s, then stops (no onFinished);
//   PingPong      from wherever the value is -> e -> s -> e ..., without end (no jump).
// onDelayFinished is called when the delay is over and the run begins. Starting a run
// stops the component's previous one.
//
// Runs on the engine's tween manager and stops with the component.

#include <functional>
#include <string>

#include "engine/Ease.h"
#include "engine/Node.h"
#include "engine/Tween.h"

class UITweener : public engine::Component {
 public:
  enum class Style { Once = 0, Loop = 1, ThereAndBack = 2, PingPong = 3 };
  // The ends a leg runs between: `from`, `to`, or the value the run found when it began.
  enum class Point { From, To, Found };

  bool isEditorDisabled = false;
  Style style = Style::Once;
  engine::Ease ease = engine::Ease::OutQuad;
  float delay = 0;
  float duration = 1;
  bool IsStartRun = false;
  std::function<void()> onFinished = [] {};
  std::function<void()> onDelayFinished;

  UITweener() = default;
  // A copy (template instance) gets the settings, not the running tween.
  UITweener(const UITweener& other);
  UITweener& operator=(const UITweener&) = delete;
  ~UITweener() override = default;

  void Play(bool forward);
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  // Sets `from` and `to` to the node's current value.
  virtual void Reset() = 0;
  // Stops the running tween where it is.
  void Stop();
  bool IsPlaying() const { return tween_.IsActive(); }

  void Start() override;
  void OnDestroy() override { Stop(); }
  bool WantsUpdate() const override { return false; }
  // Common template fields: "style" (0..3), "ease" (a curve name), "delay", "duration",
  // "IsStartRun", "isEditorDisabled"; the variants add "from" and "to".
  void LoadFromJson(const nlohmann::json& fields) override;

 protected:
  // Remember the current value as Point::Found.
  virtual void CaptureFound() = 0;
  // Set the value to the point of `a` and `b` at eased progress t (0: a, 1: b).
  virtual void Apply(Point a, Point b, float t) = 0;
  // Called when Play is asked, before anything else.
  virtual void OnPlay() {}
  // Whether a run goes between s and e exchanged (a clockwise rotation does).
  virtual bool SwapsEnds() const { return false; }

  template <typename T>
  static T Pick(Point p, const T& from, const T& to, const T& found) {
    return p == Point::From ? from : p == Point::To ? to : found;
  }
  // Linear mix that lands exactly on b at the end of a leg (a + (b - a) may round).
  template <typename T>
  static T Mix(const T& a, const T& b, float t) {
    return t == 1 ? b : a + (b - a) * t;
  }

 private:
  void BeginRun();
  void Tick(float progress);
  int LegCount() const;  // legs of a finite run; 0 for the endless styles

  engine::Tween tween_;
  Style runStyle_ = Style::Once;
  Point runStart_ = Point::From;
  Point runEnd_ = Point::To;
  engine::Ease runEase_ = engine::Ease::OutQuad;
  double runDelay_ = 0;
  double runDuration_ = 0;
  bool runBegun_ = false;
};
