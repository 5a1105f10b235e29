/*
 * Connects the in-memory records to the server. A fetch installs the stored text or defaults and
 * sets that record's unreadable flag; a save turns the whole record into text and hands it to the
 * record's own queue, unless that flag is set. Fetches should therefore finish before the first
 * save, or defaults could be sent over stored progress. The queues share the retry timer function
 * and the failure reporter but count their failures separately.
 */
#include "data/records/UserNetData.h"

#include "data/records/RecordJson.h"
#include "engine/Engine.h"
#include "host/AndroidManager.h"
#include "net/client/CommHttpManager.h"
#include "net/client/NetWorkeTemp.h"

namespace {

constexpr const char* kUnreadableToast = "云端存档读取失败，本次进度不会覆盖存档，请联系客服";

// The table name is copied into the closure, which lives as long as the queue that holds it.
RecordSaveQueue::Sender CacheSender(std::string_view table, int32_t hour) {
  return [table = std::string(table), hour](const std::string& text, std::function<void(bool)> answered) {
    CommHttpManager::Instance()->SaveCache(table, hour, text, std::move(answered));
  };
}

// Retries wait on the game's timers (none without a running engine: the next save retries).
engine::Disposable ScheduleRetry(double seconds, std::function<void()> retry) {
  if (auto* engine = engine::Engine::TryCurrent()) return engine->timers().Timer(seconds, std::move(retry));
  // The empty subscription tells the queue that no retry is coming, so it clears its pending flag
  // and lets the next Send go out.
  return {};
}

void ReportFailingSaves(bool failing) { NetWorkeTemp::ReportSavesFailing(failing); }

// Installs the stored text, or defaults when the server holds none. A stored text that cannot
// be read is left as it is on the server: the game runs on defaults but never saves over it.
template <class Record>
bool Install(std::optional<Record>& slot, std::optional<std::string> text) {
  Record record{};
  std::vector<std::string> errors;
  // Stricter than the reader, which skips bad fields: here one field error makes the record
  // unreadable. A LastTime stored as a number, for example, refuses the whole text even if
  // everything else was read. No text at all counts as readable and gives defaults.
  const bool readable = !text || (records::FromText(*text, record, &errors) && errors.empty());
  for (const auto& error : errors) LogUtils::LogError(std::string(Record::kName), error);
  if (!readable) {
    LogUtils::LogError(std::string(Record::kName),
                       "the stored record cannot be read; it is kept as it is and this run will not save over it");
    AndroidManager::Instance()->HostToast(kUnreadableToast);
    // Drops the fields that were read before the failure, so the run starts from plain defaults
    // and not a mixture.
    record = Record{};
  }
  slot = std::move(record);
  return readable;
}

}  // namespace

UserNetData::UserNetData()
    : mInfoQueue(
          [](const std::string& text, std::function<void(bool)> answered) {
            CommHttpManager::Instance()->saveUserData(
                UserNetInfo::kKey, text,
                [answered = std::move(answered)](bool success, const std::string&, std::optional<std::string>) {
                  answered(success);
                });
          },
          ScheduleRetry, ReportFailingSaves),
      mCache0Queue(CacheSender(UserCache0::kTable, UserCache0::kResetHour), ScheduleRetry, ReportFailingSaves),
      mCache21Queue(CacheSender(UserCache21::kTable, UserCache21::kResetHour), ScheduleRetry, ReportFailingSaves) {}

// Creates a default record on first use. Do not keep the reference across SetUserNetInfo, since
// passing an empty optional destroys the record it points to.
UserNetInfo& UserNetData::userNetInfo() {
  if (!netInfo) netInfo.emplace();
  return *netInfo;
}

UserCache0& UserNetData::userCache0() {
  if (!cache0) cache0.emplace();
  return *cache0;
}

UserCache21& UserNetData::userCache21() {
  if (!cache21) cache21.emplace();
  return *cache21;
}

void UserNetData::SaveUserCache0(std::initializer_list<std::pair<std::string_view, int32_t>> fields) {
  // A name that is unknown or of the wrong type is logged and skipped; the other fields are still
  // set and the single save still goes out.
  for (const auto& [name, value] : fields) SaveField(userCache0(), name, value);
  saveUserCache0();
}

void UserNetData::SaveUserInfoAll(std::function<void()> callback) { saveUserInfo(std::move(callback)); }

void UserNetData::saveUserInfo(std::function<void()> answered) {
  // Nothing is sent on this path, so `answered` is dropped without being called.
  if (mInfoUnreadable) return LogUtils::LogError("UserNetInfo", "not saved: the stored record could not be read");
  // The text is a snapshot taken now; a field changed afterwards needs another save.
  mInfoQueue.Send(records::ToText(userNetInfo()), std::move(answered));
}

void UserNetData::saveUserCache0() {
  if (mCache0Unreadable) return LogUtils::LogError("UserCache0", "not saved: the stored record could not be read");
  mCache0Queue.Send(records::ToText(userCache0()));
}

void UserNetData::saveUserCache21() {
  if (mCache21Unreadable) return LogUtils::LogError("UserCache21", "not saved: the stored record could not be read");
  mCache21Queue.Send(records::ToText(userCache21()));
}

bool UserNetData::FlushSaves(engine::Engine& engine, double seconds, const std::function<void()>& betweenFrames) {
  const double start = engine.clock().RealtimeSinceStartup();
  // The time limit is checked between steps, so one slow step can overrun it. With zero seconds no
  // step runs, and the result just tells whether everything was already stored.
  while (Unsaved() && engine.clock().RealtimeSinceStartup() - start < seconds) {
    engine.Step();
    if (betweenFrames) betweenFrames();
  }
  if (Unsaved()) LogUtils::LogWarn("UserNetData", "the last save did not land before the game closed");
  return !Unsaved();
}

void UserNetData::FetchUserInfo(std::function<void(bool)> done) {
  CommHttpManager::Instance()->getUserData(UserNetInfo::kKey, [done = std::move(done)](bool found, std::optional<std::string> text) {
    // The record is looked up when the answer arrives, so the handler holds no pointer to this
    // object. The flag is set afresh by each answer, so a later readable fetch allows saving
    // again.
    Instance()->mInfoUnreadable = !Install(Instance()->netInfo, found ? std::move(text) : std::nullopt);
    // `found` is true even for a text that could not be read; UserInfoUnreadable tells the two
    // apart.
    if (done) done(found);
  });
}

void UserNetData::FetchUserCache0(std::function<void(bool)> done) {
  CommHttpManager::Instance()->getCacheData(UserCache0::kTable, [done = std::move(done)](bool found, std::optional<std::string> text) {
    // Each cache has its own flag, so an unreadable one blocks only its own saves.
    Instance()->mCache0Unreadable = !Install(Instance()->cache0, found ? std::move(text) : std::nullopt);
    if (done) done(found);
  });
}

void UserNetData::FetchUserCache21(std::function<void(bool)> done) {
  CommHttpManager::Instance()->getCacheData(UserCache21::kTable, [done = std::move(done)](bool found, std::optional<std::string> text) {
    Instance()->mCache21Unreadable = !Install(Instance()->cache21, found ? std::move(text) : std::nullopt);
    if (done) done(found);
  });
}
