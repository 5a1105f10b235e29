/*
 * Finds a row's toggle and labels, fills them from a tier, and recolours them as the toggle
 * changes. The constructor looks the parts up, and Bind then sets the texts and attaches the
 * listener that reports a selection.
 */
#include "cashout/WdItem.h"

#include <fmt/format.h>

#include "base/Color.h"
#include "framework/ColorUtil.h"
#include "framework/ComponentEx.h"

WdItem::WdItem(engine::Node* row) : m_Row(row) {
  m_Toggle = ComponentEx::SeachTrs<engine::Toggle>(row, "Toggle");
  engine::Node* toggle = row ? row->FindChild("Toggle") : nullptr;
  // A missing node leaves the pointer null; the later methods test for that and skip the part.
  m_Text = toggle && toggle->FindChild("Text") ? toggle->FindChild("Text")->GetComponent<engine::Text>() : nullptr;
  m_ShopLevel = toggle && toggle->FindChild("Shop") ? toggle->FindChild("Shop")->GetComponent<engine::Text>() : nullptr;
}

std::string WdItem::ConditionLabel(const wire::WdMoneyLevel& tier) {
  // The type decides first, so a large tier gets this label even if it has a street level; type 0
  // with shop_level 5 gives "街道5级".
  if (tier.type != 0) return "仅一次";
  if (tier.shop_level != 0 || tier.days != 0) return fmt::format("街道{0}级", tier.shop_level);
  return "新人专享";
}

void WdItem::Colour(bool on) {
  if (m_Text) m_Text->color = ColorUtil::GetColorByHax(on ? kOnColor : kOffColor);
  if (m_ShopLevel) m_ShopLevel->color = ColorUtil::GetColorByHax(on ? kLabelOnColor : kLabelOffColor);
}

void WdItem::Bind(const wire::WdMoneyLevel& tier, std::function<void(engine::Node*)> onSelected) {
  if (m_ShopLevel) m_ShopLevel->text = ConditionLabel(tier);
  if (m_Text) m_Text->text = tier.money.ToString() + "元";
  Colour(m_Toggle && m_Toggle->isOn);
  if (!m_Toggle) return;
  engine::Node* row = m_Row;
  // The listener captures this, so the item must stay at its address while the toggle can fire.
  // Each Bind call adds another listener.
  m_Toggle->onValueChanged.AddListener([this, row, onSelected = std::move(onSelected)](bool on) {
    Colour(on);
    if (on && onSelected) onSelected(row);
  });
}
