#include "data/records/UserNetData.h"

#include "data/records/RecordJson.h"
#include "net/client/CommHttpManager.h"

namespace {

RecordSaveQueue::Sender CacheSender(std::string_view table, int32_t hour) {
  return [table = std::string(table), hour](const std::string& text, std::function<void()> answered) {
    CommHttpManager::Instance()->SaveCache(table, hour, text, std::move(answered));
  };
}

template <class Record>
void Install(std::optional<Record>& slot, std::optional<std::string> text) {
  Record record{};
  std::vector<std::string> errors;
  if (text && !records::FromText(*text, record, &errors)) {
    LogUtils::LogError(std::string(Record::kName), "stored text is no JSON object; starting from defaults");
  }
  for (const auto& error : errors) LogUtils::LogError(std::string(Record::kName), error);
  slot = std::move(record);
}

}  // namespace

UserNetData::UserNetData()
    : mInfoQueue([](const std::string& text, std::function<void()> answered) {
        CommHttpManager::Instance()->saveUserData(
            UserNetInfo::kKey, text,
            [answered = std::move(answered)](bool, const std::string&, std::optional<std::string>) { answered(); });
      }),
      mCache0Queue(CacheSender(UserCache0::kTable, UserCache0::kResetHour)),
      mCache21Queue(CacheSender(UserCache21::kTable, UserCache21::kResetHour)) {}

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
  for (const auto& [name, value] : fields) SaveField(userCache0(), name, value);
  saveUserCache0();
}

void UserNetData::SaveUserInfoAll(std::function<void()> callback) { saveUserInfo(std::move(callback)); }

void UserNetData::saveUserInfo(std::function<void()> answered) {
  mInfoQueue.Send(records::ToText(userNetInfo()), std::move(answered));
}

void UserNetData::saveUserCache0() { mCache0Queue.Send(records::ToText(userCache0())); }

void UserNetData::saveUserCache21() { mCache21Queue.Send(records::ToText(userCache21())); }

void UserNetData::FetchUserInfo(std::function<void(bool)> done) {
  CommHttpManager::Instance()->getUserData(UserNetInfo::kKey, [done = std::move(done)](bool found, std::optional<std::string> text) {
    Install(Instance()->netInfo, found ? std::move(text) : std::nullopt);
    if (done) done(found);
  });
}

void UserNetData::FetchUserCache0(std::function<void(bool)> done) {
  CommHttpManager::Instance()->getCacheData(UserCache0::kTable, [done = std::move(done)](bool found, std::optional<std::string> text) {
    Install(Instance()->cache0, found ? std::move(text) : std::nullopt);
    if (done) done(found);
  });
}

void UserNetData::FetchUserCache21(std::function<void(bool)> done) {
  CommHttpManager::Instance()->getCacheData(UserCache21::kTable, [done = std::move(done)](bool found, std::optional<std::string> text) {
    Install(Instance()->cache21, found ? std::move(text) : std::nullopt);
    if (done) done(found);
  });
}
