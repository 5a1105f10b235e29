#include "engine/SkeletonAnimation.h"


namespace engine {

SkeletonAnimation::TrackEntry* SkeletonAnimation::SetAnimation(int track, const std::string& animation, bool loop) {
  auto& entry = tracks_[track];
  entry.animation = animation;
  entry.loop = loop;
  entry.time = 0;
  ++entry.starts;
  return &entry;
}

SkeletonAnimation::TrackEntry* SkeletonAnimation::GetCurrent(int track) {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? nullptr : &it->second;
}

void SkeletonAnimation::Update(float deltaTime) {
  for (auto& [track, entry] : tracks_) entry.time += deltaTime * entry.timeScale * timeScale;
}

}  // namespace engine
