/*
 * Passes the save request and its callback on to UserNetData.
 */
#include "street/records/RecordsStreetPanel.h"

#include "data/records/UserNetData.h"

void RecordsStreetPanel::SaveAllRecords(std::function<void()> done) {
  UserNetData::Instance()->SaveUserInfoAll(std::move(done));
}
