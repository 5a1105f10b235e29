#pragma once
// Fifteen customers at once for a video, 20 times a day: the crowd manager's cache grows by
// 15 and its solicit spawner takes over from the automatic one.

#include "screens/DialogBoostBase.h"

class DialogSolicitCustomer : public DialogBoostBase {
  SNACK_VIEW(DialogSolicitCustomer)
 public:
  static constexpr int32_t kCustomers = 15;

 protected:
  Setup Describe() const override;
  std::optional<int32_t> Remaining() const override;
  void Apply() override;
};
