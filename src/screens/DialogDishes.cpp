/*
 * Fills the dish skin from a single row, unlike the adornment dialog, which mixes two. Refresh
 * needs item_ to be set, which the base class checks before calling it.
 */
#include "screens/DialogDishes.h"

#include <fmt/format.h>

#include "engine/Image.h"
#include "framework/CacheDataManager.h"
#include "framework/ComponentEx.h"
#include "screens/EconomyUi.h"

void DialogDishes::Refresh() {
  engine::Node* root = skin();
  const StoreItem& it = *item_;
  const std::optional<StoreRow> target = it.Target();
  // A dish at level 1 with a level 2 target shows level 2's values, while Text_Level still reads
  // 1.
  const std::optional<StoreRow> values = target ? target : (itemData_ ? itemData_ : it.ShownRow());
  if (!values) return;
  if (auto* icon = ComponentEx::SeachTrs<engine::Image>(root, "Img_Icon"))
    icon->SetSprite(CacheDataManager::Instance()->GetDishesSprite(it.type));
  EconomyUi::SetText(root, "Text_Name", values->Name);
  EconomyUi::SetText(root, "Text_Desc", values->Desc);
  EconomyUi::SetText(root, "Text_Level", it.Bought() ? "等级" + std::to_string(it.Level()) : "未购买");
  EconomyUi::SetText(root, "Text_Reward", fmt::format("+{}", std::to_string(values->Reward)));
  EconomyUi::SetText(root, "Text_Time", EconomyUi::Format("{0}秒", std::to_string(values->Time)));
  EconomyUi::SetText(root, "Text_Revenue", fmt::format("+{}", std::to_string(values->Revenue)));
  EconomyUi::SetText(root, "Text_Price", std::to_string(values->Price));
  // Must follow the price text, which it clears when no target is left.
  ShowButton(it.Bought(), !target);
}
