#pragma once
// Faults of the game's server that a headless run plays through, to show that the game keeps
// its progress: the server going away and coming back without the sessions it had (a restart
// that lost its session store), and a stretch in which every record save fails (answered
// 503, as a front answers while the store behind it is away). Both are set in game time.
// Record saves then fail and are sent again until one lands; the summary tells how many
// failed, how many landed afterwards, how the game logged in again, and whether the server
// holds exactly the game's record once the run's last save has been answered.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "RequestCounter.h"

class GameWorld;

struct ServerFaultFacts {
  bool planned = false;
  double restartAtMinute = -1, savesFailAtMinute = -1;
  int64_t sessionsLost = 0;            // sessions the server forgot at its restart
  int64_t requestsRefusedAway = 0;     // requests that found no server while it was away
  int64_t savesSent = 0;               // record saves answered, stored or not
  int64_t savesFailed = 0;             // record saves not stored (either fault, or a refusal)
  int64_t savesLandedAfterFailure = 0; // the first stored save of a record after its failures
  int64_t loginsAfterRestart = 0;
  double secondsToFirstLanding = -1;   // from the end of the last fault to a stored save
  bool unsavedAtEnd = false;
  int64_t serverGold = -1, gameGold = 0;
  bool serverRecordEqualsGame = false;
  std::string Format() const;  // nothing when no fault was planned
};

class ServerFaults final : public RequestCounter::Interceptor {
 public:
  struct Plan {
    double restartAtMinute = -1;  // < 0: no restart
    double awaySeconds = 10;      // how long the server is gone before it comes back
    double savesFailAtMinute = -1;  // < 0: saves never fail
    double savesFailSeconds = 60;
    bool Any() const { return restartAtMinute >= 0 || savesFailAtMinute >= 0; }
  };

  // Installs itself on the world's transport when the plan has a fault.
  ServerFaults(GameWorld& world, Plan plan);
  ~ServerFaults() override;
  ServerFaults(const ServerFaults&) = delete;
  ServerFaults& operator=(const ServerFaults&) = delete;

  // Every step, with the game's time: the restart drops the server's sessions when it comes.
  void Tick(double gameSeconds);
  // After the run's last save was answered: what the server holds against the game's record.
  ServerFaultFacts Finish();

  std::optional<engine::HttpResponse> Answer(const engine::HttpRequest& request) override;
  void Answered(const std::string& url, const engine::HttpResponse& response) override;

 private:
  bool Away(double now) const;
  bool SavesFail(double now) const;
  double FaultsEnd() const;

  GameWorld& mWorld;
  Plan mPlan;
  ServerFaultFacts mFacts;
  std::atomic<double> mNow{0};
  bool mRestarted = false;
  int64_t mFailuresInARow[2] = {0, 0};  // in a row: of the main record's saves, of the day caches' saves
};
