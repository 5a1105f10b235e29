#pragma once
// Collecting the reception desk's income, single or doubled after a video: the day's
// revenue grows by the gold, the main panel flies it to the gold counter ("REFRESH_REVENUE")
// and the total is cleared. The reception dialog calls this.

#include <cstdint>

#include "base/Vec3.h"
#include "framework/MsgRoles.h"

class ReceptionCollector : public IMsgSender {
 public:
  // Returns the gold paid out (0: nothing was sent and the total stays as it is).
  int32_t Collect(bool doubled, base::Vec3 from) const;
};
