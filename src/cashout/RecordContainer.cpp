/*
 * Builds the payment history from the server's answer, stacking rows downwards under the list
 * node. Both entry points go through Add, which creates, names and places a row and moves the
 * shared offset mNextY on.
 */
#include "cashout/RecordContainer.h"

#include <fmt/format.h>

#include "data/records/DataManager.h"
#include "engine/Text.h"
#include "framework/ResourceMgr.h"
#include "net/clock/TimeUtils.h"

engine::Node* RecordContainer::Add(const char* path, const std::string& name) {
  if (!mList) return nullptr;
  engine::Node* row = ResourceMgr::GetInstance()->CreateObject(path, false);
  if (!row) return nullptr;
  row->SetParent(mList);
  row->SetName(name);
  row->rect().anchoredPosition = {0, mNextY};
  // The offset is not reset between calls: two paid records sit at 0 and -100, and the closing row
  // at -200.
  mNextY -= kRowHeight;
  return row;
}

void RecordContainer::CreateItem(const wire::WithDrawListResponse& answer) {
  int number = 0;
  const std::string player = DataManager::Instance()->UserInfo().name.value_or("");
  for (const auto& record : answer.GetUserWithdrawResp) {
    // Skipped records use up no number: statuses 2, 1, 2 give rows "0" and "1".
    if (record.status != kPaid) continue;
    engine::Node* row = Add(kItemTemplate, std::to_string(number++));
    // Add fails without a list node or a template, which would stop the later rows as well.
    if (!row) break;
    auto set = [row](const char* child, const std::string& text) {
      if (engine::Node* n = row->FindChild(child)) {
        if (auto* label = n->GetComponent<engine::Text>()) label->text = text;
      }
    };
    set("Name", player);
    set("Time", TimeUtils::Unix2DateTime(std::to_string(record.created_at)).Format("yyyy/MM/dd HH:mm"));
    set("Money", fmt::format("-{0}元", record.withdraw_value.ToString()));
  }
  CreateEmpty();
}

void RecordContainer::CreateEmpty() { Add(kEmptyTemplate, "0"); }
