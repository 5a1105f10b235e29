/*
 * Keeps the reception total in the street state and reports it through ShowTotal. InitCoefficient
 * must supply rate and cap before AddTimeReward runs: the initial cap of 0 would cut the total to
 * 0.
 */
#include "street/ReceptionData.h"

#include <algorithm>

#include "street/StreetHooks.h"

namespace {
void Show(int32_t total) {
  if (ReceptionData::ShowTotal) ReceptionData::ShowTotal(total);
}
}  // namespace

int32_t ReceptionData::GetTimeReward() {
  IStreetState& state = StreetHooks::Instance()->State();
  // Presence decides, not the value: the 0 stored by ClearTimeReward keeps the first-login amount
  // from coming back.
  if (auto stored = state.StoredTimeReward()) return *stored;
  return state.IsFirstLogin() ? kFirstLoginReward : 0;
}

void ReceptionData::SetTimeReward(int32_t value) { StreetHooks::Instance()->State().StoreTimeReward(value); }

void ReceptionData::AddTimeReward(int64_t ticks) {
  // In 64 bits and capped before storing: a long absence must not wrap the total around.
  const int64_t perTick = RewardCoefficient / 3;
  int64_t total = static_cast<int64_t>(GetTimeReward());
  if (RewardMax == kUnknownCap) {
    Show(static_cast<int32_t>(total));
    return;
  }
  const int64_t room = std::max<int64_t>(0, static_cast<int64_t>(RewardMax) - total);
  // Multiplies no more ticks than reach the cap, which avoids overflow: perTick 33, total 950 and
  // cap 1000 leave room 50, so at most 2 ticks, 1016, cut to 1000.
  if (perTick > 0 && ticks > 0) total += std::min<int64_t>(ticks, room / perTick + 1) * perTick;
  if (total >= RewardMax) total = RewardMax;
  SetTimeReward(static_cast<int32_t>(total));
  Show(static_cast<int32_t>(total));
}

void ReceptionData::ClearTimeReward() {
  SetTimeReward(0);
  Show(0);
}

void ReceptionData::InitCoefficient(int32_t coefficient, int32_t cap) {
  RewardCoefficient = coefficient;
  RewardMax = cap;
}
