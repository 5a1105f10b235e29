/*
 * Turns the stored total into one payout that is never negative; a payout of 0 returns before the
 * message and the clearing.
 */
#include "street/ReceptionCollector.h"

#include "framework/MsgNameDefine.h"

#include <algorithm>
#include <limits>

#include "street/ReceptionData.h"
#include "street/StreetHooks.h"

int32_t ReceptionCollector::Collect(bool doubled, base::Vec3 from) const {
  const int64_t total = std::max<int64_t>(0, ReceptionData::GetTimeReward());
  // Doubling runs in 64 bits: 1,500,000,000 doubled would overflow int32 and is clamped to
  // 2,147,483,647.
  const auto gold = static_cast<int32_t>(
      std::min<int64_t>(doubled ? total * 2 : total, std::numeric_limits<int32_t>::max()));
  StreetHooks::Instance()->State().AddTodayTotalRevenue(gold);
  if (gold == 0) return 0;
  SendMsg(MsgNameDefine::REFRESH_REVENUE, MsgArgs{from, gold});
  ReceptionData::ClearTimeReward();
  return gold;
}
