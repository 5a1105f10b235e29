#pragma once
// Ten minutes of automatic service for a video, 10 times a day: the main panel adds 600
// seconds and serves the street once a second while they last.

#include "screens/DialogBoostBase.h"

class DialogAutoService : public DialogBoostBase {
  SNACK_VIEW(DialogAutoService)
 protected:
  Setup Describe() const override;
  std::optional<int32_t> Remaining() const override;
  void Apply() override;
};
