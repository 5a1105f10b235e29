/*
 * Loads the speech-bubble rows once, groups pointers to them by speaker, and draws random texts
 * from those groups.
 */
#include "data/MessageTableMgr.h"

#include "data/RandomPick.h"
#include "data/TableMgr.h"

void MessageTableMgr::Load() {
  if (mLoaded) return;
  mLoaded = true;
  if (auto rows = TableMgr::Instance()->LoadTable<MessageTable>()) mRows = std::move(*rows);
  for (const MessageTable& row : mRows) {
    // Type 3 goes to mGroups[2]; a row of Type 0 or 4 stays in mRows only.
    if (row.Type >= 1 && row.Type <= kTypeCount) mGroups[row.Type - 1].push_back(&row);
  }
}

const std::vector<MessageTable>& MessageTableMgr::GetList() {
  Load();
  return mRows;
}

const std::vector<const MessageTable*>& MessageTableMgr::GetGroup(MsgType type) {
  Load();
  const int index = static_cast<int>(type) - 1;
  // mNone is a member because a reference is returned and must outlive the call.
  return (index >= 0 && index < kTypeCount) ? mGroups[index] : mNone;
}

const MessageTable* MessageTableMgr::FindCustomerMsg() {
  return RandomPick(GetGroup(MsgType::Customer));
}
const MessageTable* MessageTableMgr::FindStaffMsg() { return RandomPick(GetGroup(MsgType::Staff)); }
const MessageTable* MessageTableMgr::FindDirtyMsg() { return RandomPick(GetGroup(MsgType::Dirty)); }
