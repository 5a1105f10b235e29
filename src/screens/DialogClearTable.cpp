/*
 * Resets the stall named by the first dialog argument once the video is granted: tables, then
 * litter, then the stored state. Remaining is not overridden, so no daily limit applies.
 */
#include "screens/DialogClearTable.h"

#include "street/LeseControl.h"
#include "street/Shop.h"
#include "street/ShopControl.h"
#include "street/StreetHooks.h"

DialogBoostBase::Setup DialogClearTable::Describe() const {
  return {DialogName::DialogClearTable, RewardLocation::Clean_Shop, "Btn_Clear", "观看完整视频，可清理店铺并重新上客",
          "click_rubbish_clean"};
}

int DialogClearTable::stallNumber() const {
  const MsgArgs& args = dialogArgs();
  return args.size() > 0 && args[0].Is<int32_t>() ? args[0].As<int32_t>() : 0;
}

void DialogClearTable::Apply() {
  const int number = stallNumber();
  Shop* shop = ShopControl::HasInstance() ? ShopControl::Instance()->GetShop(number) : nullptr;
  // With no street or no such stall the stored state stays as it was, and the base class still
  // closes.
  if (!shop) return;
  const std::string name = std::to_string(number);
  shop->ClearTable();
  if (LeseControl::HasInstance()) LeseControl::Instance()->leseControl(name, false);
  StreetHooks::Instance()->State().SetShopState(name, ShopState::Clean);
}
