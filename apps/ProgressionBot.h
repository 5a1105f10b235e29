#pragma once
// What every headless player does for progression: it follows the novice guide as a person
// would — the welcome's button, then a tap at the centre of the mask's hole, found through
// the renderer's own hit test (so a tap outside the hole would be swallowed by the mask),
// then the farewell's button. While the guide's mask is up the street takes no other taps.
// Players who play (not the idle one) also take every task reward that is due: the guide
// task through its widget, daily tasks and achievements; the video task only when they
// watch videos. They take each street level's reward from the congratulation, and pay the
// check-in tier that is due (binding WeChat first when the dialog asks for it). Outside the
// guide it opens the sign-in dialog only on its turn of the screen (DialogTurns) and claims
// only while no dialog covers the main panel.

#include <cstdint>

#include "DialogTurns.h"
#include "engine/Engine.h"

class ProgressionBot {
 public:
  static constexpr double kInterval = 0.5;

  // `claims`: the player takes task rewards; `videos`: it also watches the videos a task asks for.
  ProgressionBot(engine::Engine& engine, bool claims, bool videos, DialogTurns& turns)
      : mEngine(engine), mClaims(claims), mVideos(videos), mTurns(turns) {}

  // Once per fixed step.
  void Tick();
  // The guide's mask covers the street: taps elsewhere would not reach it.
  static bool GuideCoversStreet();

  int64_t guideTaps() const { return mGuideTaps; }

 private:
  bool TapDialogButton(const char* dialog, const char* button);
  bool TapInsideHole();
  void Click(engine::Node& node);
  void ClaimTasks();
  bool SignIn();

  engine::Engine& mEngine;
  bool mClaims, mVideos;
  DialogTurns& mTurns;
  double mNext = 0;
  // A refused payment is not retried for ever within one session.
  static constexpr int kSignTries = 6;
  int mSignTries = 0;
  int64_t mGuideTaps = 0;
};
