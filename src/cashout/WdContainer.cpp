/*
 * Rebuilds the tier rows from a configuration and keeps one toggle on at a time. A row's toggle
 * reports through WdItem to Select, which turns the others off before passing the row on to the
 * dialog's callback.
 */
#include "cashout/WdContainer.h"

#include "engine/Engine.h"
#include "framework/ResourceMgr.h"

void WdContainer::UpdatePage(const wire::WdConfig& config) {
  // The nodes are destroyed before the items are cleared, as the items hold the pointers to them.
  for (auto& item : m_WdItems) {
    if (engine::Node* row = item->node()) engine::Engine::Current().scene().Destroy(row);
  }
  m_WdItems.clear();
  if (!mList) return;
  float y = 0;
  for (std::size_t i = 0; i < config.money_level.size(); ++i) {
    const wire::WdMoneyLevel& tier = config.money_level[i];
    if (tier.count != 1) continue;
    engine::Node* row = ResourceMgr::GetInstance()->CreateObject(kRowTemplate, false);
    if (!row) return;
    row->SetParent(mList);
    // The name is the index in the configuration, not the place on screen: counts 1, 0, 1 give
    // rows "0" and "2", at 0 and -110.
    row->SetName(std::to_string(i));
    row->rect().anchoredPosition = {0, y};
    y -= kRowHeight;
    auto item = std::make_unique<WdItem>(row);
    // Rows start off; the dialog's selection starts at the first tier whatever the skin shows.
    if (item->m_Toggle) item->m_Toggle->SetIsOnWithoutNotify(false);
    // Bind takes its first colours from the toggle, so it follows the reset.
    item->Bind(tier, [this](engine::Node* selected) { Select(selected); });
    m_WdItems.push_back(std::move(item));
  }
}

void WdContainer::Select(engine::Node* row) {
  for (auto& item : m_WdItems) {
    // Turning a toggle off only recolours its row, so this does not lead back into Select.
    if (item->node() != row && item->m_Toggle && item->m_Toggle->isOn) item->m_Toggle->SetIsOn(false);
  }
  if (mOnSelected) mOnSelected(row);
}
