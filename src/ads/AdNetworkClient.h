#pragma once
// The game's side of its ad network, as a mediation SDK is: it loads adverts per placement,
// says which are ready, shows them, and reports everything to the listener registered for
// the placement — always on a thread of its own, which talks to the network's service
// over HTTP. It holds no secret and cannot grant a reward: it only tells the service that a
// video played to its end, and the service judges the view's length on its own clock.
//
// What is on the screen (a full-screen video or interstitial, a banner, a native card) is
// published as presentations that the overlay draws on the main thread; the overlay reports
// the video's end, the close button and clicks back through Finish / Close / Click.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "ads/AdImpressionInfo.h"
#include "ads/IAdNetworkListener.h"

class AdNetworkClient {
 public:
  struct Options {
    std::string serviceUrl;                // "http://HOST:PORT"
    std::function<int64_t()> nowMillis;    // the clock the service judges views by
    int64_t requestTimeoutMs = 5000;
    // A game on a virtual clock (headless runs) cannot let the network answer in real time:
    // a load would be ready, or a reward arrive, at whatever step the machine's speed gives.
    // In lockstep the client's thread still does every call and raises every callback, but
    // the game's thread waits for it: each call is finished (and `settle` has run) before
    // the caller goes on, and loads become ready only when the game pumps the client
    // (Pump, once a frame). The same seed then plays the same adverts.
    bool lockstep = false;
    // Lockstep only: run on the client's thread after each call, e.g. to wait until the
    // service's reward callbacks have reached the game server.
    std::function<void()> settle;
  };

  struct Presentation {
    AdImpressionInfo info;
    int64_t shownAtMs = 0;
    float y = 0;               // native cards: the requested vertical position
    bool finishReported = false;
    bool rewarded = false;     // the service granted the view
  };

  explicit AdNetworkClient(Options options);
  // Stops the thread (Stop) unless called on it.
  ~AdNetworkClient();
  // Ends the client's thread; nothing is reported or sent afterwards. Main thread.
  void Stop();
  AdNetworkClient(const AdNetworkClient&) = delete;
  AdNetworkClient& operator=(const AdNetworkClient&) = delete;

  // The listener of a placement; it must stay alive until the client is destroyed or the
  // placement's listener is replaced.
  void SetListener(const std::string& placement, IAdNetworkListener* listener);
  void SetCustomData(const std::string& key, const std::string& value);

  // Extras: "UserId" (decimal) and "UserExtraData" (the custom data of a rewarded load).
  void Load(const std::string& placement, const std::map<std::string, std::string>& extras);
  bool IsReady(const std::string& placement);
  void Show(const std::string& placement, const std::string& scenario, float y = 0);
  void Hide(const std::string& placement);  // banners and native cards

  // What is on the screen now.
  std::optional<Presentation> FullScreen();
  std::optional<Presentation> Banner();
  std::optional<Presentation> Native();
  void Finish(const std::string& impId);  // the video played to its end
  void Close(const std::string& impId);
  void Click(const std::string& impId);

  // Once a frame from the game's thread: in lockstep the loads that are ready by now are
  // reported before it returns; otherwise the client's thread watches them by itself.
  void Pump();

  int64_t NowMillis() const { return options_.nowMillis(); }
  const std::string& serviceUrl() const { return options_.serviceUrl; }

  // Counts for the run's summary.
  struct Counts {
    int64_t rewardedRequested = 0, rewardedShown = 0, rewardedGranted = 0, rewardedClosedEarly = 0,
            loadFailures = 0, interstitialsShown = 0;
  };
  Counts counts();

 private:
  struct LoadState {
    std::string adId, format;
    int64_t readyAtMs = 0, expiresAtMs = 0;
    bool reported = false;
  };
  using Task = std::function<void()>;

  void Run();
  void Post(Task task);
  void CheckReadyLoads();
  // POST /adnet/v1/<endpoint> with a JSON body; the parsed answer or none (transport failure).
  std::optional<std::string> Call(const std::string& endpoint, const std::string& body);
  IAdNetworkListener* ListenerFor(const std::string& placement);
  std::optional<Presentation>* SlotFor(const std::string& format);
  void DoLoad(const std::string& placement, int64_t userId, const std::string& customData);
  void DoShow(const std::string& placement, const std::string& scenario, float y);
  void DoFinish(const std::string& impId);
  void DoClose(const std::string& impId);
  void DoClick(const std::string& impId);
  std::optional<Presentation> FindPresentation(const std::string& impId);

  Options options_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;  // lockstep: the queue ran dry
  std::deque<Task> tasks_;
  bool running_ = false;  // a task (and the checks after it) is under way
  bool stopping_ = false;
  std::map<std::string, IAdNetworkListener*> listeners_;  // by placement
  std::map<std::string, std::string> customData_;
  std::map<std::string, LoadState> loads_;  // by placement
  std::optional<Presentation> fullScreen_, banner_, native_;
  Counts counts_;
  std::thread thread_;  // last: started once everything above exists
};
