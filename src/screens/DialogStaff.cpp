/*
 * Shows a staff member's current level beside the next one, using the item and row held by
 * DialogPurchaseBase. Whether a target row exists decides between the price with its buy button
 * and the top-level display. Clicks other than the level-up panel's close button go on to the
 * purchase base.
 */
#include "screens/DialogStaff.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/Image.h"
#include "framework/CacheDataManager.h"
#include "framework/ComponentEx.h"
#include "screens/EconomyUi.h"

namespace {
// Rounds instead of truncating: 0.29 * 100 comes out just under 29 in binary floating point, and a
// plain cast would show 28.
std::string Percent(double buff) { return std::to_string(static_cast<int>(std::lround(buff * 100))); }
}  // namespace

void DialogStaff::OnClick(engine::Node* clicked) {
  if (clicked && clicked->name() == "Btn_CloseLeveup") {
    // Goes straight to DialogBase, past the purchase handling, so this button only hides the
    // panel.
    DialogBase::OnClick(clicked);
    EconomyUi::SetShown(skin(), "LeveUpShow", false);
    return;
  }
  DialogPurchaseBase::OnClick(clicked);
}

void DialogStaff::Refresh() {
  engine::Node* root = skin();
  const StoreItem& it = *item_;
  // A row already held in itemData_ takes precedence over the one the item reports.
  const std::optional<StoreRow> shown = itemData_ ? itemData_ : it.ShownRow();
  if (!shown) return;
  const std::optional<StoreRow> next = it.Target();
  if (auto* icon = ComponentEx::SeachTrs<engine::Image>(root, "Img_Icon"))
    icon->SetSprite(CacheDataManager::Instance()->GetStaffSprite(it.type));
  EconomyUi::SetText(root, "Text_Name", shown->Name);
  EconomyUi::SetText(root, "Text_Desc", shown->Desc);
  EconomyUi::SetText(root, "Text_Level", "等级" + std::to_string(shown->Level));
  EconomyUi::SetText(root, "Text_Reward", fmt::format("+{}", std::to_string(shown->Reward)));
  EconomyUi::SetText(root, "Text_Buff", EconomyUi::Format("提升做菜速度{0}%", Percent(shown->Buff)));
  EconomyUi::SetShown(root, "NextLevel", next.has_value());
  EconomyUi::SetShown(root, "FullofClass", !next);
  if (next) {
    EconomyUi::SetText(root, "Text_NextReward", fmt::format("+{}", std::to_string(next->Reward)));
    EconomyUi::SetText(root, "Text_NextBuff", EconomyUi::Format("提升做菜速度{0}%", Percent(next->Buff)));
    EconomyUi::SetText(root, "Text_Price", std::to_string(next->Price));
  }
  ShowButton(true, !next);
  EconomyUi::SetShown(root, BuyButton(), next.has_value());
}
