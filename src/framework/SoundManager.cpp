/*
 * Sets up the scene nodes for music and effects, then turns play requests into calls on BgmCtrl or
 * on a pooled SoundCtrl. Awake has to run first, because it fills the handles the play methods go
 * through. A request passes the stored switch, then the clip cache for its kind, then reaches a
 * player; a failure at any of these steps ends it quietly. Volumes and switches can be changed at
 * any time, but an effect takes its volume when it starts.
 */
#include "framework/SoundManager.h"

#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "framework/AssetTypes.h"
#include "framework/ResourceMgr.h"

namespace {

// Applies only when the "Music" node is created here; a node already in the scene keeps its own
// settings.
constexpr float kMusicSourceVolume = 0.8f;

engine::AudioSource* SourceOf(engine::Node* node) {
  auto* source = node->GetComponent<engine::AudioSource>();
  return source ? source : node->AddComponent<engine::AudioSource>();
}

}  // namespace

void SoundManager::Awake() {
  // Deliberately not SingletonMono::Awake: this hook records nothing.
  SetUpMusic();
  SetUpSoundPool();
}

void SoundManager::SetUpMusic() {
  auto& scene = engine::Engine::Current().scene();
  engine::Node* node = scene.FindNode("Music");
  if (!node) {
    node = scene.CreateRoot("Music");
    engine::AudioSource* source = node->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->SetVolume(kMusicSourceVolume);
  }
  music = SourceOf(node);
  BgmCtrl* ctrl = node->GetComponent<BgmCtrl>();
  bgmCtrl = ctrl ? ctrl : node->AddComponent<BgmCtrl>();
}

// Order matters: the template needs its SoundCtrl, and that needs its pool, before init copies it.
// A "Sounds" node found in the scene is reused as the template.
void SoundManager::SetUpSoundPool() {
  auto& scene = engine::Engine::Current().scene();
  engine::Node* poolNode = scene.CreateRoot("SoundsPool");
  engine::Node* player = scene.FindNode("Sounds");
  if (!player) {
    player = scene.CreateRoot("Sounds");
    player->AddComponent<engine::AudioSource>()->playOnAwake = false;
  }
  SourceOf(player);
  player->SetParent(poolNode);
  SoundCtrl* ctrl = player->GetComponent<SoundCtrl>();
  if (!ctrl) ctrl = player->AddComponent<SoundCtrl>();

  PoolManager* pool = poolNode->AddComponent<PoolManager>();
  pool->count = kPlayerCount;
  // Copies are made from the template, so they all know their pool.
  ctrl->soundManage = pool;
  pool->init(poolNode, player, /*supplementMode=*/false);
  soundPool = pool;
}

// A key never stored reads as 1, so it counts as on. Any stored value other than 1 counts as off.
bool SoundManager::SwitchOn(std::string_view key) { return engine::Preferences::Shared().GetInt(key, 1) == 1; }

void SoundManager::StoreSwitch(std::string_view key, bool on) { engine::Preferences::Shared().SetInt(key, on ? 1 : 0); }

engine::AudioClipPtr SoundManager::Clip(std::unordered_map<std::string, engine::AudioClipPtr>& cache,
                                        const std::string& name) {
  // Only clips that loaded are in the cache, so a hit is never null.
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  // Not through the loader's cache: a clip that is missing now is looked for again next time.
  auto asset = ResourceMgr::GetInstance()->Load<::AudioClip>(name, /*cache=*/false);
  if (!asset) return nullptr;
  auto clip = std::make_shared<const engine::AudioClip>(engine::AudioClip{asset->resourcePath, asset->file});
  cache.emplace(name, clip);
  return clip;
}

void SoundManager::PlayMuisc(const std::string& name, float delay) {
  // With the switch off or the clip missing, the current track and isMusicPlaying stay as they
  // were.
  if (!SwitchOn(kMusicState)) return;
  engine::AudioClipPtr clip = Clip(bgmClipHash, name);
  if (!clip) return;
  if (BgmCtrl* ctrl = bgmCtrl.Get()) ctrl->Play(clip, delay);
  isMusicPlaying = true;
}

void SoundManager::StopMuisc() {
  BgmCtrl* ctrl = bgmCtrl.Get();
  if (!ctrl) return;
  ctrl->Stop();
  isMusicPlaying = false;
}

SoundCtrl* SoundManager::PlaySounds(const std::string& name, bool isLoop, float volume, float duration) {
  return StartSound(name, isLoop, volume, duration, 0.0f);
}

SoundCtrl* SoundManager::DelayPlaySounds(const std::string& name, bool isLoop, float volume, float duration,
                                         float delay) {
  return StartSound(name, isLoop, volume, duration, delay);
}

// Shared path of immediate and delayed effects. The two volumes multiply: soundVolume 0.5 and
// volume 0.8 start the player at 0.4.
SoundCtrl* SoundManager::StartSound(const std::string& name, bool isLoop, float volume, float duration, float delay) {
  if (!SwitchOn(kSoundState)) return nullptr;
  engine::AudioClipPtr clip = Clip(soundsClipHash, name);
  if (!clip) return nullptr;
  PoolManager* pool = soundPool.Get();
  // With every player busy the pool hands out the first one again, cutting its sound.
  SoundCtrl* player = pool ? pool->getObject<SoundCtrl>() : nullptr;
  if (!player) return nullptr;
  // A zero or negative delay plays at once.
  if (delay > 0) {
    player->PlayDelayed(clip, duration, isLoop, soundVolume * volume, delay);
  } else {
    player->Play(clip, duration, isLoop, soundVolume * volume);
  }
  return player;
}

void SoundManager::SetChangeMusicVolume(float value) {
  musicVolume = value;
  if (BgmCtrl* ctrl = bgmCtrl.Get()) ctrl->ChangeVolume(value);
}

void SoundManager::SetMusicEnabled(bool on) {
  // Stored before the music starts, because PlayMuisc reads this switch and would return early
  // while it still said off.
  StoreSwitch(kMusicState, on);
  if (on) {
    PlayMuisc("Sound/BGM", 0.0f);
  } else {
    StopMuisc();
  }
}

// Gates later requests only; effects already playing are not touched here.
void SoundManager::SetSoundEnabled(bool on) { StoreSwitch(kSoundState, on); }
