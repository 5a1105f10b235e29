#pragma once
// Counts the server's answers to cash reward claims ("en/get/server_reward"): granted when the
// envelope says success and the claim is valid, refused otherwise (a refusal code, an invalid
// claim, a failed or unreadable answer). Answers arrive on the main thread.

#include <cstdint>

#include "engine/HttpClient.h"

class RewardTally {
 public:
  static bool IsClaim(const engine::HttpRequest& request);
  void Count(const engine::HttpResponse& response);

  int64_t granted() const { return mGranted; }
  int64_t refused() const { return mRefused; }

 private:
  int64_t mGranted = 0, mRefused = 0;
};
