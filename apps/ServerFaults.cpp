/*
 * Plays two planned faults against a running session, a server restart and a spell of failing
 * record saves, and measures how the game recovers. The session passes in the game time before
 * each step; requests are then judged by that time and either answered here with a failure or let
 * through. Answers come back through the same object, which keeps the tallies for saves and
 * logins. At the end the game's record is compared with the stored one.
 */
#include "ServerFaults.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

#include "GameWorld.h"
#include "data/records/RecordJson.h"
#include "data/records/UserNetData.h"
#include "net/client/CommHttpManager.h"
#include "net/client/Config.h"
#if SNACK_EMBEDDED_SERVER
#include "net/embedded/EmbeddedServer.h"
#endif
#include "net/wire/ApiPath.h"

namespace {

// Compares the end of the URL with its query cut off, so "save?u=1" matches the path "save".
// Without a query the whole URL is used.
bool IsPath(const std::string& url, std::string_view path) {
  const auto query = url.find('?');
  const std::string_view target = std::string_view(url).substr(0, query);
  return target.size() >= path.size() && target.substr(target.size() - path.size()) == path;
}

bool IsRecordSave(const std::string& url) {
  return IsPath(url, wire::ApiPath::kSaveUserData) || IsPath(url, wire::ApiPath::kSaveCache);
}

// Whether the server stored what was sent: an answer whose envelope says success. The
// browser's cipher opens the answer later, so the verdict comes to `then`.
void WhenStored(const engine::HttpResponse& response, std::function<void(bool)> then) {
  auto cipher = Config::Instance()->Cipher();
  // Here the verdict is given at once, before the function returns, so callers must be ready for
  // both timings.
  if (!response.transportOk || response.status != 200 || !cipher) return then(false);
  cipher->Decipher(response.body, [then = std::move(then)](std::optional<std::string> plain, wire::CipherError) {
    const auto answer = plain ? nlohmann::json::parse(*plain, nullptr, false) : nlohmann::json();
    then(answer.is_object() && answer.value("code", -1) == 0);
  });
}

}  // namespace

ServerFaults::ServerFaults(GameWorld& world, Plan plan) : mWorld(world), mPlan(plan) {
  mFacts.planned = plan.Any();
  mFacts.restartAtMinute = plan.restartAtMinute;
  mFacts.savesFailAtMinute = plan.savesFailAtMinute;
  // Without a plan the counter gets no interceptor, and requests run as usual.
  if (mFacts.planned) mWorld.requests().SetInterceptor(this);
}

ServerFaults::~ServerFaults() {
  // The counter holds a plain pointer to this object, so it has to be cleared before the object
  // goes.
  if (mFacts.planned) mWorld.requests().SetInterceptor(nullptr);
}

// The end is exclusive: a restart at minute 2 with 30 seconds away covers 120 up to, but not
// including, 150. A negative minute means the fault is not planned.
bool ServerFaults::Away(double now) const {
  return mPlan.restartAtMinute >= 0 && now >= mPlan.restartAtMinute * 60 &&
         now < mPlan.restartAtMinute * 60 + mPlan.awaySeconds;
}

bool ServerFaults::SavesFail(double now) const {
  return mPlan.savesFailAtMinute >= 0 && now >= mPlan.savesFailAtMinute * 60 &&
         now < mPlan.savesFailAtMinute * 60 + mPlan.savesFailSeconds;
}

// The later end of the planned faults: a restart ending at 150 seconds and failing saves ending at
// 200 give 200. With nothing planned it is 0.
double ServerFaults::FaultsEnd() const {
  double end = 0;
  if (mPlan.restartAtMinute >= 0) end = std::max(end, mPlan.restartAtMinute * 60 + mPlan.awaySeconds);
  if (mPlan.savesFailAtMinute >= 0) end = std::max(end, mPlan.savesFailAtMinute * 60 + mPlan.savesFailSeconds);
  return end;
}

void ServerFaults::Tick(double gameSeconds) {
  mNow.store(gameSeconds, std::memory_order_relaxed);
  if (mRestarted || mPlan.restartAtMinute < 0 || gameSeconds < mPlan.restartAtMinute * 60) return;
  // Set before the user is looked up, so the restart happens once even if nobody is logged in and
  // no sessions are deleted.
  mRestarted = true;
#if SNACK_EMBEDDED_SERVER
  // The server that comes back knows none of the sessions it had.
  EmbeddedServer* server = mWorld.embeddedServer();
  const int64_t user = CommHttpManager::Session().UserInfo().ID;
  if (!server || user <= 0) return;
  auto& storage = server->gameServer().storage();
  // Every session the store holds (time 0: expired ones that were not swept yet too).
  mFacts.sessionsLost = storage.CountLiveSessions(0);
  storage.DeleteSessionsOf(user);
  // Before minus after: 3 sessions held and 1 left make 2 lost.
  mFacts.sessionsLost -= storage.CountLiveSessions(0);
#endif
}

std::optional<engine::HttpResponse> ServerFaults::Answer(const engine::HttpRequest& request) {
  const double now = mNow.load(std::memory_order_relaxed);
  engine::HttpResponse failed;
  // Tested first, so where both faults overlap a save counts as refused by the absent server and
  // gets no 503.
  if (Away(now)) {
    ++mFacts.requestsRefusedAway;
    failed.error = "connection refused (the server is restarting)";
    return failed;
  }
  // Only record saves fail in this window; logins and other requests still go through.
  if (SavesFail(now) && IsRecordSave(request.url)) {
    failed.transportOk = true;
    failed.status = 503;
    failed.body = "the record store is unavailable";
    return failed;
  }
  return std::nullopt;
}

void ServerFaults::Answered(const std::string& url, const engine::HttpResponse& response) {
  const double now = mNow.load(std::memory_order_relaxed);
  // Counts answers to login requests, whether they succeeded or not.
  if (mRestarted && IsPath(url, wire::ApiPath::kLogin)) ++mFacts.loginsAfterRestart;
  if (!IsRecordSave(url)) return;
  ++mFacts.savesSent;
  // The main record and the day caches have a queue each; the caches share one path.
  const int queue = IsPath(url, wire::ApiPath::kSaveCache) ? 1 : 0;
  // The answer's arrival time is captured, so a cipher that finishes later does not lengthen the
  // measured recovery.
  WhenStored(response, [this, now, queue](bool stored) {
    int64_t& failuresInARow = mFailuresInARow[queue];
    if (!stored) {
      ++mFacts.savesFailed;
      ++failuresInARow;
      return;
    }
    // Counts recoveries, not saves: fail, fail, land, land on one queue adds 2 failures and 1
    // landing, because the first landing clears the row.
    if (failuresInARow > 0) ++mFacts.savesLandedAfterFailure;
    failuresInARow = 0;
    // Recorded once, for the first save that lands after the last fault is over and only if some
    // save had failed. With faults ending at 200 seconds, a landing at 203.5 gives 3.5.
    if (mFacts.secondsToFirstLanding < 0 && now >= FaultsEnd() && mFacts.savesFailed > 0)
      mFacts.secondsToFirstLanding = now - FaultsEnd();
  });
}

// Meant for after the last answers are in, since a save still in flight would make the two records
// differ.
ServerFaultFacts ServerFaults::Finish() {
  auto* records = UserNetData::Instance();
  mFacts.unsavedAtEnd = records->Unsaved();
  mFacts.gameGold = records->userNetInfo().Gold;
#if SNACK_EMBEDDED_SERVER
  EmbeddedServer* server = mWorld.embeddedServer();
  const int64_t user = CommHttpManager::Session().UserInfo().ID;
  if (server && user > 0) {
    auto stored = server->gameServer().storage().GetUserData(user, {std::string(UserNetInfo::kKey)});
    if (!stored.empty()) {
      // Compares the serialised text as a whole, so a difference in any field shows, not just in
      // the gold.
      mFacts.serverRecordEqualsGame = stored.front().value == records::ToText(records->userNetInfo());
      const auto json = nlohmann::json::parse(stored.front().value, nullptr, false);
      if (json.is_object()) mFacts.serverGold = json.value("Gold", int64_t{-1});
    }
  }
#endif
  return mFacts;
}

std::string ServerFaultFacts::Format() const {
  // An empty result keeps fault lines out of the summary of a run without faults.
  if (!planned) return {};
  std::string out;
  if (restartAtMinute >= 0) {
    out += fmt::format("server restart at minute: {:.1f}\n", restartAtMinute);
    out += fmt::format("server sessions lost: {}\n", sessionsLost);
    out += fmt::format("requests sent while the server was away: {}\n", requestsRefusedAway);
    out += fmt::format("logins after the restart: {}\n", loginsAfterRestart);
  }
  if (savesFailAtMinute >= 0) out += fmt::format("saves failing from minute: {:.1f}\n", savesFailAtMinute);
  out += fmt::format("record saves sent: {}\n", savesSent);
  out += fmt::format("record saves failed: {}\n", savesFailed);
  out += fmt::format("record saves landed after failing: {}\n", savesLandedAfterFailure);
  if (secondsToFirstLanding >= 0) {
    out += fmt::format("seconds from the faults' end to a landed save: {:.1f}\n", secondsToFirstLanding);
  }
  out += fmt::format("records unsaved at the end: {}\n", unsavedAtEnd ? "yes" : "no");
  out += fmt::format("gold on the server / in the game: {} / {}\n", serverGold, gameGold);
  out += fmt::format("server record equals the game's: {}\n", serverRecordEqualsGame ? "yes" : "no");
  return out;
}
