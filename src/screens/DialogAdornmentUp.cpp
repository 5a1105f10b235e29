/*
 * Fills the purchase skin for a desk, shop or ornament from two rows: the shown row gives the
 * picture level, name and description, the target row the numbers of the next purchase. The base
 * class calls Refresh from OnInit once item_ is set, and from Buy when a row was bought.
 * ShowButton finishes the skin, because it may clear the price written here.
 */
#include "screens/DialogAdornmentUp.h"

#include <fmt/format.h>

#include "engine/Image.h"
#include "framework/CacheDataManager.h"
#include "framework/ComponentEx.h"
#include "screens/EconomyUi.h"

void DialogAdornmentUp::Refresh() {
  engine::Node* root = skin();
  const StoreItem& it = *item_;
  const bool desk = it.kind == StoreKind::Reception;
  // itemData_ goes first because Buy replaces it with the row just bought.
  const std::optional<StoreRow> shown = itemData_ ? itemData_ : it.ShownRow();
  if (!shown) return;
  const std::optional<StoreRow> target = it.Target();
  // A desk shown at level 3 with a level 4 target keeps picture 3 beside level 4's limit, reward
  // and price.
  const bool top = !target;
  // Below the top level the next purchase's values, at the top the current ones.
  const StoreRow& values = top ? *shown : *target;

  auto* icon = ComponentEx::SeachTrs<engine::Image>(root, "Img_Icon");
  if (desk) {
    EconomyUi::SetText(root, "Text_Name", "欢迎台");
    EconomyUi::SetText(root, "Text_Desc", kDeskDesc);
    EconomyUi::SetText(root, "Text_RevenueTitle", "每分钟充值上限：");
    EconomyUi::SetText(root, "Text_Revenue", fmt::format("+{}", std::to_string(values.Limit)));
    if (icon) icon->SetSprite(engine::Sprite::Load("UI/Texture/Main/Reception/" + std::to_string(shown->Level)));
  } else {
    EconomyUi::SetText(root, "Text_Name", shown->Name);
    EconomyUi::SetText(root, "Text_Desc", shown->Desc);
    EconomyUi::SetText(root, "Text_RevenueTitle", "每分钟充值：");
    EconomyUi::SetText(root, "Text_Revenue", fmt::format("+{}", std::to_string(values.Revenue)));
    auto* cache = CacheDataManager::Instance();
    if (icon)
      icon->SetSprite(it.kind == StoreKind::Shop ? cache->GetShopSprite(it.type) : cache->GetAdornmentSprite(it.type));
  }
  EconomyUi::SetText(root, "Text_Level", it.Bought() ? "等级" + std::to_string(it.Level()) : "未购买");
  EconomyUi::SetText(root, "Text_Reward", fmt::format("+{}", std::to_string(values.Reward)));
  EconomyUi::SetText(root, "Text_Price", std::to_string(values.Price));
  // The desk gets the upgrade look even when Bought() is false.
  ShowButton(desk || it.Bought(), top);
}
