#pragma once
// The game's transport with a tally: every request goes to the engine's HTTP client, and the
// run can tell how many were sent, how many failed and how many are still in flight, and how
// many cash reward claims the server granted or refused (RewardTally reads their answers).

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "RewardTally.h"
#include "net/client/EngineHttpTransport.h"

class RequestCounter final : public IHttpTransport {
 public:
  // A fault the run plays (apps/ServerFaults): may answer a request itself instead of sending
  // it (the answer arrives on the main thread like any other) and sees every answer.
  class Interceptor {
   public:
    virtual ~Interceptor() = default;
    virtual std::optional<engine::HttpResponse> Answer(const engine::HttpRequest& request) = 0;
    virtual void Answered(const std::string& url, const engine::HttpResponse& response) = 0;
  };

  explicit RequestCounter(engine::MainThreadQueue& deliverTo) : mTransport(deliverTo), mDeliverTo(deliverTo) {}

  void SetInterceptor(Interceptor* interceptor) { mInterceptor = interceptor; }

  void Send(engine::HttpRequest request, engine::HttpClient::Callback callback) override {
    ++mSent;
    ++mInFlight;
    const bool claim = RewardTally::IsClaim(request);
    Interceptor* interceptor = mInterceptor;
    auto done = [this, claim, url = interceptor ? request.url : std::string(),
                 callback = std::move(callback)](const engine::HttpResponse& r) {
      --mInFlight;
      if (claim) mRewards.Count(r);
      if (!r.transportOk || r.status != 200) ++mFailed;
      if (mInterceptor && !url.empty()) mInterceptor->Answered(url, r);  // answers come on the main thread
      if (callback) callback(r);
    };
    if (interceptor) {
      if (auto answer = interceptor->Answer(request)) {
        mDeliverTo.Post([done = std::move(done), answer = std::move(*answer)] { done(answer); });
        return;
      }
    }
    mTransport.Send(std::move(request), std::move(done));
  }

  int64_t sent() const { return mSent; }
  int64_t failed() const { return mFailed; }
  int64_t inFlight() const { return mInFlight; }
  // Requests whose answer has not reached the main-thread queue yet.
  int64_t awaited() const { return static_cast<int64_t>(mTransport.client().InFlight()); }
  int64_t rewardsGranted() const { return mRewards.granted(); }
  int64_t rewardsRefused() const { return mRewards.refused(); }

 private:
  EngineHttpTransport mTransport;
  engine::MainThreadQueue& mDeliverTo;
  Interceptor* mInterceptor = nullptr;  // set and removed on the main thread
  RewardTally mRewards;
  std::atomic<int64_t> mSent{0};
  std::atomic<int64_t> mFailed{0};
  std::atomic<int64_t> mInFlight{0};
};
