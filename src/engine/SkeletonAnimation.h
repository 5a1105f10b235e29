#pragma once
// Stand-in for a skeletal animation player: plays one named animation per track with a time
// scale and keeps track of how far it has run. The renderer picks the picture from the
// animation name (customers: "animation1".."animation8", one per facing direction).
//
// The player is not called every frame: a track's time is worked out from the scene's frame
// count when the track is asked for or changed. A time scale written straight into a track
// counts from the last time the player was asked.

#include <cstdint>
#include <map>
#include <string>

#include "engine/Node.h"

namespace engine {

class SkeletonAnimation final : public ComponentOf<SkeletonAnimation> {
  SNACK_COMPONENT(SkeletonAnimation)
 public:
  struct TrackEntry {
    std::string animation;
    bool loop = true;
    float timeScale = 1;
    float time = 0;
    int starts = 0;  // how often an animation was started on this track
  };

  float timeScale = 1;

  TrackEntry* SetAnimation(int track, const std::string& animation, bool loop);
  TrackEntry* GetCurrent(int track);
  bool WantsUpdate() const override { return false; }
  SNACK_RESET_BY_ASSIGNMENT(SkeletonAnimation)

 private:
  // Runs the tracks' clocks up to the scene's current frame.
  void CatchUp();

  std::map<int, TrackEntry> tracks_;
  const Scene* scene_ = nullptr;  // whose frames syncedFrame_ counts
  uint64_t syncedFrame_ = 0;
};

}  // namespace engine
