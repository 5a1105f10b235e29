#pragma once
// Ten minutes of doubled customer payments for a video, 10 times a day: the main panel adds
// 600 seconds and keeps the doubling flag set while they last.

#include "screens/DialogBoostBase.h"

class DialogRevenueDouble : public DialogBoostBase {
  SNACK_VIEW(DialogRevenueDouble)
 protected:
  Setup Describe() const override;
  std::optional<int32_t> Remaining() const override;
  void Apply() override;
};
