#pragma once
// One tier row of the withdrawal dialog: the amount and its condition label, and a toggle
// that selects the tier (the row's node is named with the tier's position).

#include <functional>

#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "net/wire/WdMoneyLevel.h"

class WdItem {
 public:
  static constexpr const char* kOnColor = "#FFFFFF";
  static constexpr const char* kOffColor = "#8B582C";
  static constexpr const char* kLabelOnColor = "#FF2B3F";
  static constexpr const char* kLabelOffColor = "#FFFFFF";

  explicit WdItem(engine::Node* row);
  // `onSelected` runs when the toggle turns on.
  void Bind(const wire::WdMoneyLevel& tier, std::function<void(engine::Node*)> onSelected);
  // "仅一次" for a large tier, "街道{n}级" with a condition, else "新人专享".
  static std::string ConditionLabel(const wire::WdMoneyLevel& tier);

  engine::Node* node() const { return m_Row; }
  engine::Toggle* m_Toggle = nullptr;
  engine::Text* m_Text = nullptr;
  engine::Text* m_ShopLevel = nullptr;

 private:
  void Colour(bool on);
  engine::Node* m_Row = nullptr;
};
