#pragma once
// Holds the current copy of each server-synced record, changes one field by its name and
// sends the whole record to the server after every change (write-through; at most one save
// per record in flight, the newest text going next, see RecordSaveQueue). The player state
// is the only writer of fields; start-up installs the fetched records; the clock installs
// fresh day caches.

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "data/records/RecordField.h"
#include "data/records/RecordSaveQueue.h"
#include "data/records/UserCache0.h"
#include "data/records/UserCache21.h"
#include "data/records/UserNetInfo.h"
#include "framework/LogUtils.h"
#include "framework/Singleton.h"

namespace engine {
class Engine;
}

class UserNetData : public Common::Singleton<UserNetData> {
 public:
  UserNetData();

  UserNetInfo& userNetInfo();
  UserCache0& userCache0();
  UserCache21& userCache21();
  // None installs a fresh default record.
  void SetUserNetInfo(std::optional<UserNetInfo> record) { netInfo = std::move(record); }
  void SetUserCache0(std::optional<UserCache0> record) { cache0 = std::move(record); }
  void SetUserCache21(std::optional<UserCache21> record) { cache21 = std::move(record); }

  template <class V>
  void SaveUserInfo(std::string_view fieldName, const V& value) {
    SaveField(userNetInfo(), fieldName, value);
    saveUserInfo();
  }
  template <class V>
  void SaveUserCache0(std::string_view fieldName, const V& value) {
    SaveField(userCache0(), fieldName, value);
    saveUserCache0();
  }
  // Several integer fields of the day cache, in order, then one save.
  void SaveUserCache0(std::initializer_list<std::pair<std::string_view, int32_t>> fields);
  template <class V>
  void SaveUserCache21(std::string_view fieldName, const V& value) {
    SaveField(userCache21(), fieldName, value);
    saveUserCache21();
  }
  // Sends the main record unchanged; `callback` runs when the server has answered it.
  void SaveUserInfoAll(std::function<void()> callback = nullptr);

  void saveUserInfo(std::function<void()> answered = nullptr);
  void saveUserCache0();
  void saveUserCache21();

  // Start-up: asks the server for a record and installs it, or a fresh default when the
  // server holds none. `done(found)` runs after installing; a failed request installs
  // nothing and does not call back.
  void FetchUserInfo(std::function<void(bool found)> done = nullptr);
  void FetchUserCache0(std::function<void(bool found)> done = nullptr);
  void FetchUserCache21(std::function<void(bool found)> done = nullptr);

  // A save of any record is on its way or waiting to go.
  bool SavePending() const {
    return mInfoQueue.InFlight() || mCache0Queue.InFlight() || mCache21Queue.InFlight();
  }
  // Some record's newest text is not stored yet (in flight, waiting, or waiting to retry).
  bool Unsaved() const { return mInfoQueue.Unsaved() || mCache0Queue.Unsaved() || mCache21Queue.Unsaved(); }
  // Runs the engine's loop (calling `betweenFrames` after each step) until every record's
  // newest text is stored or `seconds` have passed on its clock; true when all landed. The
  // game's quit waits this way for its last save instead of cancelling it.
  bool FlushSaves(engine::Engine& engine, double seconds, const std::function<void()>& betweenFrames = nullptr);
  // The fetched user_info record could not be read; it is not saved over this run.
  bool UserInfoUnreadable() const { return mInfoUnreadable; }

  // The midnight and 03:00 renewals of the clock: fresh caches, not sent by themselves.
  void ResetUserCache0() { cache0 = UserCache0{}; }
  void ResetUserCache21() { cache21 = UserCache21{}; }

 private:
  template <class Record, class V>
  static void SaveField(Record& record, std::string_view fieldName, const V& value) {
    switch (records::SetField(record, fieldName, value)) {
      case records::SetFieldResult::Set: return;
      case records::SetFieldResult::NoSuchField:
        LogUtils::Log(LogUtils::LogColor::Red, "Sav" + std::string(Record::kName), std::string(fieldName) + " 没有找到！");
        return;
      case records::SetFieldResult::TypeMismatch:
        LogUtils::Log(LogUtils::LogColor::Red, "Sav" + std::string(Record::kName),
                      std::string(fieldName) + " 类型不符！");
        return;
    }
  }

  std::optional<UserNetInfo> netInfo;
  std::optional<UserCache0> cache0;
  std::optional<UserCache21> cache21;
  bool mInfoUnreadable = false;
  bool mCache0Unreadable = false;
  bool mCache21Unreadable = false;
  RecordSaveQueue mInfoQueue;
  RecordSaveQueue mCache0Queue;
  RecordSaveQueue mCache21Queue;
};
