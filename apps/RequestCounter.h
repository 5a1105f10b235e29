#pragma once
// The game's transport with a tally: every request goes to the engine's HTTP client, and the
// run can tell how many were sent, how many failed and how many are still in flight, and how
// many cash reward claims the server granted or refused (RewardTally reads their answers).

#include <atomic>
#include <cstdint>
#include <memory>

#include "RewardTally.h"
#include "net/client/EngineHttpTransport.h"

class RequestCounter final : public IHttpTransport {
 public:
  explicit RequestCounter(engine::MainThreadQueue& deliverTo) : mTransport(deliverTo) {}

  void Send(engine::HttpRequest request, engine::HttpClient::Callback callback) override {
    ++mSent;
    ++mInFlight;
    const bool claim = RewardTally::IsClaim(request);
    mTransport.Send(std::move(request), [this, claim, callback = std::move(callback)](const engine::HttpResponse& r) {
      --mInFlight;
      if (claim) mRewards.Count(r);
      if (!r.transportOk || r.status != 200) ++mFailed;
      if (callback) callback(r);
    });
  }

  int64_t sent() const { return mSent; }
  int64_t failed() const { return mFailed; }
  int64_t inFlight() const { return mInFlight; }
  int64_t rewardsGranted() const { return mRewards.granted(); }
  int64_t rewardsRefused() const { return mRewards.refused(); }

 private:
  EngineHttpTransport mTransport;
  RewardTally mRewards;
  std::atomic<int64_t> mSent{0};
  std::atomic<int64_t> mFailed{0};
  std::atomic<int64_t> mInFlight{0};
};
