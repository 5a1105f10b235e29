#pragma once
// Stand-in for a skeletal animation player: plays one named animation per track with a time
// scale and keeps track of how far it has run. The renderer picks the picture from the
// animation name (customers: "animation1".."animation8", one per facing direction).

#include <map>
#include <string>

#include "engine/Node.h"

namespace engine {

class SkeletonAnimation : public ComponentOf<SkeletonAnimation> {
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
  void Update(float deltaTime) override;

 private:
  std::map<int, TrackEntry> tracks_;
};

}  // namespace engine
