/*
 * Talks to the ad service on one thread of its own. Load, Show, Finish, Click and Close queue
 * tasks; Run takes them in order, makes the blocking HTTP call and tells the placement's listener
 * the outcome. An advert waits in loads_ until its ready time has passed and been reported, moves
 * to one of three presentation slots when shown, and is addressed by its impression id from then
 * on. The mutex guards this shared state and is released during HTTP calls and listener calls, so
 * a listener can call back in. In lockstep mode a queuing call from another thread returns only
 * when the work is done.
 */
#include "ads/AdNetworkClient.h"

#include <chrono>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "framework/LogUtils.h"

using Json = nlohmann::json;

namespace {

// The longest pause between two looks at the loads outside lockstep, so a load is noticed soon
// after its ready time even when no task arrives.
constexpr auto kReadyPoll = std::chrono::milliseconds(5);

// A missing key and a value that is not a string both give an empty string, so a numeric code
// would read as empty.
std::string Field(const Json& json, const char* key) {
  auto it = json.find(key);
  return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

AdImpressionInfo InfoOf(const Json& imp) {
  AdImpressionInfo info;
  info.impId = Field(imp, "imp_id");
  info.placement = Field(imp, "placement");
  info.placementName = Field(imp, "placement_name");
  info.format = Field(imp, "format");
  info.network = Field(imp, "network");
  info.currency = Field(imp, "currency");
  info.revenue = Field(imp, "revenue");
  info.customData = Field(imp, "custom_data");
  info.scenario = Field(imp, "scenario");
  info.videoMs = imp.value("video_ms", int64_t{0});
  info.closeDelayMs = imp.value("close_delay_ms", int64_t{0});
  return info;
}

}  // namespace

// Text that does not start with a number counts as 0, like an empty one.
double AdImpressionInfo::PublisherRevenue() const { return revenue.empty() ? 0.0 : std::strtod(revenue.c_str(), nullptr); }

AdNetworkClient::AdNetworkClient(Options options) : options_(std::move(options)) {
  // The default is the wall clock in milliseconds, because the service's ready and expiry times
  // are compared directly with it.
  if (!options_.nowMillis) {
    options_.nowMillis = [] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
    };
  }
  // Started after the clock is in place, since Run reads it from its first round on.
  thread_ = std::thread([this] { Run(); });
}

AdNetworkClient::~AdNetworkClient() {
  if (thread_.joinable() && thread_.get_id() == std::this_thread::get_id()) {
    // The last owner let go on the client's own thread (inside a callback): it ends by itself.
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    thread_.detach();
    return;
  }
  Stop();
}

// Tasks still queued are thrown away, but one already running is completed: the join waits for it,
// including its HTTP call. A second call finds nothing left to join.
void AdNetworkClient::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    tasks_.clear();
  }
  wake_.notify_all();
  // Releases callers that are blocked in Post in lockstep mode.
  idle_.notify_all();
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

// The client stores the bare pointer and does not own it. Null silences the placement, because
// each use tests what ListenerFor returns.
void AdNetworkClient::SetListener(const std::string& placement, IAdNetworkListener* listener) {
  std::lock_guard lock(mutex_);
  listeners_[placement] = listener;
}

void AdNetworkClient::SetCustomData(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  customData_[key] = value;
}

void AdNetworkClient::Post(Task task) {
  // A callback on the client's own thread that calls in again only queues: its caller is
  // the task being waited for.
  const bool wait = options_.lockstep && std::this_thread::get_id() != thread_.get_id();
  std::unique_lock lock(mutex_);
  // After a stop the task is dropped without a word to the caller.
  if (stopping_) return;
  tasks_.push_back(std::move(task));
  wake_.notify_all();
  // Both conditions are needed: the queue is already empty while its last task is still running.
  if (wait) idle_.wait(lock, [this] { return stopping_ || (tasks_.empty() && !running_); });
}

// In lockstep the thread sleeps until a task comes, so an empty one makes it notice loads whose
// time has come since. Outside lockstep the thread polls by itself.
void AdNetworkClient::Pump() {
  if (options_.lockstep) Post([] {});  // the checks after every task do the work
}

void AdNetworkClient::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // In lockstep nothing happens between the game's calls; otherwise the thread also looks
    // at its loads every few milliseconds.
    if (options_.lockstep)
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    else
      wake_.wait_for(lock, kReadyPoll, [this] { return stopping_ || !tasks_.empty(); });
    if (stopping_) break;
    // Set under the same lock that takes the task out. A caller waiting in Post therefore never
    // sees an empty queue and an idle thread while work is in progress.
    running_ = true;
    if (!tasks_.empty()) {
      Task task = std::move(tasks_.front());
      tasks_.pop_front();
      // The task runs unlocked because it takes the mutex itself, and its callbacks may queue more
      // tasks.
      lock.unlock();
      task();
      lock.lock();
    }
    lock.unlock();
    CheckReadyLoads();
    // Runs before running_ is lowered, so it has returned by the time a waiting caller goes on.
    if (options_.lockstep && options_.settle) options_.settle();
    lock.lock();
    running_ = false;
    // Tasks queued by callbacks are worked off first, so a lockstep caller waits for those
    // follow-ups too.
    if (tasks_.empty()) idle_.notify_all();
  }
  running_ = false;
  idle_.notify_all();
}

// Collects the due loads under the lock and calls the listeners after releasing it; a listener
// that asks IsReady would otherwise lock the mutex a second time.
void AdNetworkClient::CheckReadyLoads() {
  std::vector<std::pair<std::string, std::string>> ready;  // placement, format
  {
    std::lock_guard lock(mutex_);
    // The clock is read with the mutex held, here and in IsReady, so a clock supplied in the
    // options must not call into the client.
    const int64_t now = options_.nowMillis();
    for (auto& [placement, load] : loads_) {
      if (!load.reported && !load.adId.empty() && now >= load.readyAtMs) {
        // Marked before the listener is called: each load is reported once, and IsReady can
        // already answer true inside OnAdLoaded.
        load.reported = true;
        ready.emplace_back(placement, load.format);
      }
    }
  }
  for (const auto& [placement, format] : ready)
    if (IAdNetworkListener* listener = ListenerFor(placement)) listener->OnAdLoaded(placement);
}

IAdNetworkListener* AdNetworkClient::ListenerFor(const std::string& placement) {
  std::lock_guard lock(mutex_);
  // Once stopping, a task that is just finishing finds no listener and its result goes unreported.
  if (stopping_) return nullptr;
  auto it = listeners_.find(placement);
  return it == listeners_.end() ? nullptr : it->second;
}

// Rewarded videos, both interstitial kinds and any unknown format share the full-screen slot. The
// caller must hold the mutex while it uses the returned pointer.
std::optional<AdNetworkClient::Presentation>* AdNetworkClient::SlotFor(const std::string& format) {
  if (format == "banner") return &banner_;
  if (format == "native") return &native_;
  return &fullScreen_;
}

// --- loading

void AdNetworkClient::Load(const std::string& placement, const std::map<std::string, std::string>& extras) {
  int64_t userId = 0;
  // The user id is 0 when the extra is missing or holds no number.
  if (auto it = extras.find("UserId"); it != extras.end()) userId = std::strtoll(it->second.c_str(), nullptr, 10);
  std::string custom;
  if (auto it = extras.find("UserExtraData"); it != extras.end()) custom = it->second;
  Post([this, placement, userId, custom] { DoLoad(placement, userId, custom); });
}

void AdNetworkClient::DoLoad(const std::string& placement, int64_t userId, const std::string& customData) {
  Json body{{"placement", placement}, {"user_id", userId}, {"custom_data", customData}};
  auto text = Call("load", body.dump());
  // Parsing without exceptions turns malformed text into a discarded value, which the next test
  // catches.
  Json answer = text ? Json::parse(*text, nullptr, false) : Json();
  if (!text || answer.is_discarded() || !answer.value("ok", false)) {
    const bool parsed = text && answer.is_object();
    // Three cases: no answer at all gives "network", text that is not JSON gives "bad_answer", and
    // a refusal passes on the service's own code.
    const std::string code = !text ? "network" : parsed ? Field(answer, "code") : "bad_answer";
    const std::string message = !text ? "the ad network is unreachable" : parsed ? Field(answer, "message") : "";
    {
      std::lock_guard lock(mutex_);
      ++counts_.loadFailures;
      // A failed load also removes an advert that an earlier load had left for this placement.
      loads_.erase(placement);
    }
    LogUtils::Log("AdNetworkClient", "load failed", placement, code, message);
    if (IAdNetworkListener* listener = ListenerFor(placement)) listener->OnAdLoadFailed(placement, code, message);
    return;
  }
  std::lock_guard lock(mutex_);
  LoadState& load = loads_[placement];
  load.adId = Field(answer, "ad_id");
  load.format = Field(answer, "format");
  load.readyAtMs = answer.value("ready_at_ms", int64_t{0});
  load.expiresAtMs = answer.value("expires_at_ms", int64_t{0});
  // Even an advert whose ready time has passed is not ready yet; the check that follows this task
  // in Run reports it.
  load.reported = false;
}

bool AdNetworkClient::IsReady(const std::string& placement) {
  std::lock_guard lock(mutex_);
  auto it = loads_.find(placement);
  if (it == loads_.end() || !it->second.reported) return false;
  // The expiry moment itself still counts as ready: with an expiry of 9000 the advert is ready at
  // 9000 and removed at 9001.
  if (options_.nowMillis() > it->second.expiresAtMs) {
    loads_.erase(it);
    return false;
  }
  return true;
}

// --- showing

void AdNetworkClient::Show(const std::string& placement, const std::string& scenario, float y) {
  Post([this, placement, scenario, y] { DoShow(placement, scenario, y); });
}

void AdNetworkClient::DoShow(const std::string& placement, const std::string& scenario, float y) {
  std::string adId, format;
  {
    std::lock_guard lock(mutex_);
    auto it = loads_.find(placement);
    if (it == loads_.end() || !it->second.reported) return;  // nothing ready: nothing shown
    adId = it->second.adId;
    format = it->second.format;
    // Taking the advert uses it up, also when another one is playing or the call below fails. The
    // placement then needs a new load.
    loads_.erase(it);
    // One full-screen advert at a time: a second request while one plays is dropped.
    if (SlotFor(format) == &fullScreen_ && fullScreen_) return;
  }
  auto text = Call("show", Json{{"ad_id", adId}, {"scenario", scenario}}.dump());
  Json answer = text ? Json::parse(*text, nullptr, false) : Json();
  if (!text || answer.is_discarded() || !answer.value("ok", false) || !answer.contains("impression")) {
    LogUtils::Log("AdNetworkClient", "show failed", placement, text.value_or("network"));
    return;
  }
  Presentation shown;
  shown.info = InfoOf(answer["impression"]);
  shown.shownAtMs = options_.nowMillis();
  shown.y = y;
  {
    // Stored before OnAdShown, so the listener can already find the presentation. A new banner or
    // native advert replaces the one in its slot.
    std::lock_guard lock(mutex_);
    *SlotFor(shown.info.format) = shown;
    if (shown.info.format == "rewarded_video") ++counts_.rewardedShown;
    if (shown.info.format == "interstitial" || shown.info.format == "interstitial_pic") ++counts_.interstitialsShown;
  }
  if (IAdNetworkListener* listener = ListenerFor(placement)) listener->OnAdShown(placement, shown.info);
}

// Takes effect at once, without a task or a call to the service. Full-screen adverts are not
// touched; they end through Close.
void AdNetworkClient::Hide(const std::string& placement) {
  std::lock_guard lock(mutex_);
  if (banner_ && banner_->info.placement == placement) banner_.reset();
  if (native_ && native_->info.placement == placement) native_.reset();
}

std::optional<AdNetworkClient::Presentation> AdNetworkClient::FullScreen() {
  std::lock_guard lock(mutex_);
  return fullScreen_;
}
std::optional<AdNetworkClient::Presentation> AdNetworkClient::Banner() {
  std::lock_guard lock(mutex_);
  return banner_;
}
std::optional<AdNetworkClient::Presentation> AdNetworkClient::Native() {
  std::lock_guard lock(mutex_);
  return native_;
}

// Returns a copy, which DoClose still uses after it has emptied the slot.
std::optional<AdNetworkClient::Presentation> AdNetworkClient::FindPresentation(const std::string& impId) {
  std::lock_guard lock(mutex_);
  for (auto* slot : {&fullScreen_, &banner_, &native_})
    if (*slot && (*slot)->info.impId == impId) return *slot;
  return std::nullopt;
}

void AdNetworkClient::Finish(const std::string& impId) {
  {
    std::lock_guard lock(mutex_);
    // The flag is tested and set under one lock, so repeated calls for one view queue a single
    // completion.
    if (!fullScreen_ || fullScreen_->info.impId != impId || fullScreen_->finishReported) return;
    fullScreen_->finishReported = true;
  }
  Post([this, impId] { DoFinish(impId); });
}

void AdNetworkClient::DoFinish(const std::string& impId) {
  auto shown = FindPresentation(impId);
  // Interstitials end here: only a rewarded video is reported as complete.
  if (!shown || shown->info.format != "rewarded_video") return;
  auto text = Call("complete", Json{{"imp_id", impId}}.dump());
  Json answer = text ? Json::parse(*text, nullptr, false) : Json();
  // The service decides on the reward. An answer without the "rewarded" field counts as a refusal.
  if (!text || answer.is_discarded() || !answer.value("rewarded", false)) {
    LogUtils::Log("AdNetworkClient", "view not rewarded", text.value_or("network"));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    if (fullScreen_ && fullScreen_->info.impId == impId) fullScreen_->rewarded = true;
    ++counts_.rewardedGranted;
  }
  if (IAdNetworkListener* listener = ListenerFor(shown->info.placement)) listener->OnAdRewarded(shown->info.placement, shown->info);
}

void AdNetworkClient::Close(const std::string& impId) {
  {
    std::lock_guard lock(mutex_);
    if (!fullScreen_ || fullScreen_->info.impId != impId) return;
  }
  // Tasks keep their order, so a Finish queued earlier reports its reward before this close.
  Post([this, impId] { DoClose(impId); });
}

void AdNetworkClient::DoClose(const std::string& impId) {
  auto shown = FindPresentation(impId);
  // Two closes can be queued before the first one runs. The second finds no presentation and
  // stops, so OnAdClosed comes once.
  if (!shown) return;
  auto text = Call("close", Json{{"imp_id", impId}}.dump());
  Json answer = text ? Json::parse(*text, nullptr, false) : Json();
  // With no usable answer the view counts as not rewarded, but the advert is closed all the same.
  const bool rewarded = text && !answer.is_discarded() && answer.value("rewarded", false);
  {
    std::lock_guard lock(mutex_);
    // Emptied before OnAdClosed is called, so the full-screen slot is free for whatever the
    // listener asks for next.
    if (fullScreen_ && fullScreen_->info.impId == impId) fullScreen_.reset();
    if (shown->info.format == "rewarded_video" && !rewarded) ++counts_.rewardedClosedEarly;
  }
  if (IAdNetworkListener* listener = ListenerFor(shown->info.placement))
    listener->OnAdClosed(shown->info.placement, shown->info, rewarded);
}

void AdNetworkClient::Click(const std::string& impId) { Post([this, impId] { DoClick(impId); }); }

void AdNetworkClient::DoClick(const std::string& impId) {
  auto shown = FindPresentation(impId);
  if (!shown) return;
  // The answer is ignored: the listener hears of the click even when the service cannot be
  // reached.
  Call("click", Json{{"imp_id", impId}}.dump());
  if (IAdNetworkListener* listener = ListenerFor(shown->info.placement)) listener->OnAdClicked(shown->info.placement, shown->info);
}

AdNetworkClient::Counts AdNetworkClient::counts() {
  std::lock_guard lock(mutex_);
  return counts_;
}
