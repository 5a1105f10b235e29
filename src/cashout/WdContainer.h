#pragma once
// The tier list of the withdrawal dialog: one row ("Prefabs/WdItem") per tier still available
// (count 1), in the order of the configuration, each named with the tier's position. The rows'
// toggles behave as one group: turning one on turns the others off.

#include <functional>
#include <memory>
#include <vector>

#include "cashout/WdItem.h"
#include "net/wire/WdConfig.h"

class WdContainer {
 public:
  static constexpr const char* kRowTemplate = "Prefabs/WdItem";
  static constexpr float kRowHeight = 110;

  // `list` is the node the rows go under; `onSelected` gets the selected row's node.
  WdContainer(engine::Node* list, std::function<void(engine::Node*)> onSelected)
      : mList(list), mOnSelected(std::move(onSelected)) {}

  void UpdatePage(const wire::WdConfig& config);
  const std::vector<std::unique_ptr<WdItem>>& Items() const { return m_WdItems; }

 private:
  void Select(engine::Node* row);

  engine::Node* mList = nullptr;
  std::function<void(engine::Node*)> mOnSelected;
  std::vector<std::unique_ptr<WdItem>> m_WdItems;
};
