/*
 * Both public calls settle the clocks of all tracks before touching one, so the others lose no
 * time when a track restarts.
 */
#include "engine/SkeletonAnimation.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace engine {

void SkeletonAnimation::CatchUp() {
  const Scene* scene = node() ? node()->scene() : nullptr;
  const uint64_t now = scene ? scene->frames() : 0;
  // Frame counts of different scenes can't be compared, so counting starts over here and the
  // tracks keep the time they had.
  if (scene != scene_) {
    scene_ = scene;
    syncedFrame_ = now;
    return;
  }
  if (now == syncedFrame_) return;
  const auto seconds = static_cast<float>(static_cast<double>(now - syncedFrame_) * Engine::kFixedStep);
  syncedFrame_ = now;
  for (auto& [track, entry] : tracks_) entry.time += seconds * entry.timeScale * timeScale;
}

SkeletonAnimation::TrackEntry* SkeletonAnimation::SetAnimation(int track, const std::string& animation, bool loop) {
  CatchUp();
  // A track used before keeps its own timeScale; map entries don't move, so returned pointers
  // outlive the adding of other tracks.
  auto& entry = tracks_[track];
  entry.animation = animation;
  entry.loop = loop;
  entry.time = 0;
  ++entry.starts;
  return &entry;
}

SkeletonAnimation::TrackEntry* SkeletonAnimation::GetCurrent(int track) {
  CatchUp();
  auto it = tracks_.find(track);
  return it == tracks_.end() ? nullptr : &it->second;
}

}  // namespace engine
