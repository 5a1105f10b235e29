/*
 * Drives the desk's income. Init fixes the server's start time once, loads the coefficient and cap
 * into ReceptionData and credits the time away. Update then adds one tick per interval, sleeping
 * through the frames in between and making up for them on waking. SaveQuitTime stores the moment
 * from which the next start measures the absence. Until Init has run, ServerTime is empty and
 * ticks, credit and quit time are all held back.
 */
#include "street/ReceptionControl.h"

#include "framework/MsgNameDefine.h"

#include "data/AdornmentTableMgr.h"
#include "data/ReceptionTableMgr.h"
#include "data/ShopTableMgr.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "framework/LogUtils.h"
#include "framework/ResourceMgr.h"
#include "street/ReceptionData.h"
#include "street/StreetHooks.h"

void ReceptionControl::Awake() {
  Common::SingletonMono<ReceptionControl>::Awake();
  // The listeners hold a handle, not this: an event that comes after the desk is destroyed finds
  // null and does nothing.
  engine::Handle<ReceptionControl> self(this);
  auto& engine = engine::Engine::Current();
  engine.onApplicationPause.AddListener([self](bool paused) {
    if (ReceptionControl* desk = self.Get(); desk && paused) desk->SaveQuitTime();
  });
  engine.onApplicationFocus.AddListener([self](bool focused) {
    if (ReceptionControl* desk = self.Get(); desk && !focused) desk->SaveQuitTime();
  });
}

void ReceptionControl::OnDestroy() { CancelLogicMsg(MsgNameDefine::MSG_UPDATE_RECEPTIONDATA); }

void ReceptionControl::Init(base::DateTime serverTime) {
  // Only the first call counts; a second would credit the same absence again.
  if (ServerTime) return;
  ServerTime = serverTime;
  WakeUp();
  mInitGameTime = engine::Engine::Current().time();
  // The coefficient and cap must be in place before PlayAddReward, since AddTimeReward multiplies
  // by a third of the one and cuts to the other.
  InputCoefficientData();
  PlayAddReward();
  RegisterMsg(MsgNameDefine::MSG_UPDATE_RECEPTIONDATA, [this](const MsgArgs&) { InputCoefficientData(); });
}

// Sums the Revenue of the rows for shops and ornaments. List index i is type i + 1, so a 2 at
// index 0 looks up type 1, level 2; levels of 0 and missing rows add nothing.
void ReceptionControl::InputCoefficientData() {
  IStreetState& state = StreetHooks::Instance()->State();
  int32_t c = 0;
  const auto shops = state.ShopList();
  for (size_t i = 0; i < shops.size(); ++i)
    if (shops[i] > 0)
      if (const ShopTable* row = ShopTableMgr::Instance()->FindByTypeAndLevel(static_cast<int>(i + 1), shops[i]))
        c += row->Revenue;
  const auto ornaments = state.AdornmentList();
  for (size_t i = 0; i < ornaments.size(); ++i)
    if (ornaments[i] > 0)
      if (const AdornmentTable* row =
              AdornmentTableMgr::Instance()->FindByTypeAndLevel(static_cast<int>(i + 1), ornaments[i]))
        c += row->Revenue;
  const ReceptionTable* desk = ReceptionTableMgr::Instance()->FindByLevel(state.ReceptionLevel());
  if (!desk) LogUtils::LogWarn("ReceptionControl", "no desk row for level", state.ReceptionLevel());
  ReceptionData::InitCoefficient(c, desk ? desk->Limit : ReceptionData::kUnknownCap);
  LogUtils::Log("离线奖励系数", c, ReceptionData::RewardMax);
}

void ReceptionControl::ReplaceIcon(int level) {
  engine::Node* desk = engine::Engine::Current().scene().FindNode("ReceptionMap");
  if (!desk) return;
  const std::string path = "Sprites/Reception/" + std::to_string(level);
  // The picture itself, not only its path: a renderer draws the loaded picture first.
  auto picture = ResourceMgr::GetInstance()->Load<engine::Sprite>(path);
  if (auto* sprite = desk->GetComponent<engine::SpriteRenderer>()) {
    sprite->sprite = picture;
    sprite->spritePath = path;
  }
  if (auto* image = desk->GetComponent<engine::Image>()) {
    image->sprite = picture;
    image->spritePath = path;
  }
}

// Zero stands for an unknown absence: no stored quit time, unreadable text or no server time yet.
// The result can be negative.
base::TimeSpan ReceptionControl::GetBackTimeMinute() {
  auto text = StreetHooks::Instance()->State().QuitTime();
  if (!text || !ServerTime) return base::TimeSpan::Zero();
  auto quit = base::DateTime::TryParse(*text);
  if (!quit) return base::TimeSpan::Zero();
  return *ServerTime - *quit;
}

void ReceptionControl::PlayAddReward() {
  const base::TimeSpan away = GetBackTimeMinute();
  // Whole ticks only: 100 seconds away credit 6 ticks, and the remaining 10 seconds are dropped.
  const int64_t seconds = static_cast<int64_t>(away.Days()) * 86400 + away.Hours() * 3600 + away.Minutes() * 60 +
                          away.Seconds();
  // A quit time after the current time (a clock set back) credits nothing rather than
  // taking income away.
  if (seconds > 0) ReceptionData::AddTimeReward(seconds / 15);
}

void ReceptionControl::Update(float deltaTime) {
  // Before Init the cap is not known yet (0): a tick would cut the stored total to nothing.
  // Init wakes the desk.
  if (!ServerTime) {
    SleepUntil(UINT64_MAX);
    return;
  }
  const uint64_t now = Frame();
  if (lastRun_ != 0 && now > lastRun_ + 1) {
    const uint64_t slept = now - lastRun_ - 1;
    // The worked-out time holds only if the desk wakes on the planned frame with the same step and
    // an untouched timer; otherwise the slept frames are replayed one by one.
    if (wakeFrame_ == now && deltaTime == sleptDelta_ && EveryMinutetime == sleptTime_) {
      EveryMinutetime = wakeTime_;
    } else {
      for (uint64_t i = 0; i < slept; ++i) OneFrame(deltaTime);
    }
  }
  lastRun_ = now;
  OneFrame(deltaTime);
  SleepUntilNextTick(deltaTime);
}

void ReceptionControl::OneFrame(float deltaTime) {
  EveryMinutetime -= deltaTime;
  if (EveryMinutetime <= 0) {
    ReceptionData::AddTimeReward(1);
    EveryMinutetime = kTickSeconds;
  }
}

void ReceptionControl::SleepUntilNextTick(float deltaTime) {
  wakeFrame_ = 0;
  if (deltaTime <= 0) return;  // a step that never ticks: stay awake, as every frame ran
  // The frames until the tick, counted down as OneFrame does; the time one frame before is
  // the one the slept frames leave.
  float time = EveryMinutetime;
  float before = time;
  uint64_t frames = 0;
  // With 15 s left and steps of 0.5 s this counts 30 frames: the desk wakes 30 frames after
  // lastRun_ with wakeTime_ 0.5, and Update's own OneFrame brings it to 0 and ticks.
  while (time > 0) {
    before = time;
    time -= deltaTime;
    ++frames;
  }
  if (frames <= 1) return;  // due next frame: stay awake
  wakeFrame_ = lastRun_ + frames;
  sleptDelta_ = deltaTime;
  sleptTime_ = EveryMinutetime;
  wakeTime_ = before;
  SleepUntil(wakeFrame_);
}

uint64_t ReceptionControl::Frame() const {
  const engine::Scene* scene = node() ? node()->scene() : nullptr;
  return scene ? scene->frames() : 0;
}

void ReceptionControl::SaveQuitTime() {
  auto& hooks = *StreetHooks::Instance();
  hooks.Panel().SaveBoostTimes();
  if (ServerTime) {
    const double played = engine::Engine::Current().time() - mInitGameTime;
    // Built from the server's start time plus the engine time since Init, to be compared with the
    // server time of the next start.
    hooks.State().SetQuitTime(ServerTime->AddSeconds(played).ToString());
  }
  // The quit time above is refreshed on every call; only the save of records is skipped while one
  // is under way.
  if (isSave) return;
  isSave = true;
  engine::Handle<ReceptionControl> self(this);
  hooks.Panel().SaveAllRecords([self] {
    if (ReceptionControl* desk = self.Get()) desk->isSave = false;
  });
}
