#pragma once
// Lookups into the speech-bubble table: one group per speaker (customer, staff, dirty
// stall), loaded on first use. Picks are uniform over a group; an empty group yields nothing.

#include <vector>

#include "data/MessageTable.h"
#include "framework/Singleton.h"

class MessageTableMgr : public Common::Singleton<MessageTableMgr> {
 public:
  MessageTableMgr() = default;

  const std::vector<MessageTable>& GetList();
  // The rows of one MsgType (1..3); empty for any other type.
  const std::vector<const MessageTable*>& GetGroup(MsgType type);

  const MessageTable* FindCustomerMsg();
  const MessageTable* FindStaffMsg();
  const MessageTable* FindDirtyMsg();

 private:
  static constexpr int kTypeCount = 3;
  void Load();

  bool mLoaded = false;
  std::vector<MessageTable> mRows;
  std::vector<const MessageTable*> mGroups[kTypeCount];
  std::vector<const MessageTable*> mNone;
};
