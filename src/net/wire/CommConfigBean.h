/*
 * Groups tuning values whose member initialisers are the fallback settings. Map offers each member
 * to a visitor under the member's own name, and equality compares the members one by one. A new
 * setting therefore needs both an initialiser and a line in Map.
 */
#pragma once
// General game tuning (the "config" payload); the defaults apply to absent keys.

#include <cstdint>
#include <string_view>
#include <vector>

#include "net/wire/SpaceInterval.h"
#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct CommConfigBean {
  static constexpr std::string_view kName = "CommConfigBean";

  std::int32_t tixian_inter_gailv = 5;
  std::int32_t guaji_inter = 5;
  std::int32_t guanli_inter = 5;
  std::int32_t renwu_inter = 5;
  std::int32_t shengji_inter = 5;
  std::int32_t paidui_number = 10;
  std::int32_t xianguang_number = 5;
  std::int32_t rubbishProb = 0;
  std::int32_t remai_config = 10;
  std::int32_t dirty_level = 2;
  std::int32_t dirty_number = 5;
  // The list rises but skips 5, so a position is not simply the level minus one: index 3 holds 4,
  // index 4 holds 6.
  std::vector<std::int32_t> dirty_level_new{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // Sixteen entries against the fifteen of dirty_level_new, so the size of one list is no bound
  // for an index into the other.
  std::vector<std::int32_t> dirty_number_new{0, 30, 25, 20, 20, 15, 15, 15, 14, 13, 12, 11, 10, 10, 10, 10};
  std::int32_t guide_min_manNum = 0;
  std::int32_t activation_level = 0;
  std::int32_t af_minute = 0;
  // The empty braces leave the starting values of these three to SpaceInterval itself.
  SpaceInterval customer_wordJiange{};
  SpaceInterval worker_wordJiange{};
  SpaceInterval customer_faceJiange{};

  // The strings are the keys on the wire, mixed spelling included: renaming a member is harmless,
  // changing its string is not.
  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("tixian_inter_gailv", self.tixian_inter_gailv);
    visit("guaji_inter", self.guaji_inter);
    visit("guanli_inter", self.guanli_inter);
    visit("renwu_inter", self.renwu_inter);
    visit("shengji_inter", self.shengji_inter);
    visit("paidui_number", self.paidui_number);
    visit("xianguang_number", self.xianguang_number);
    visit("rubbishProb", self.rubbishProb);
    visit("remai_config", self.remai_config);
    visit("dirty_level", self.dirty_level);
    visit("dirty_number", self.dirty_number);
    visit("dirty_level_new", self.dirty_level_new);
    visit("dirty_number_new", self.dirty_number_new);
    visit("guide_min_manNum", self.guide_min_manNum);
    visit("activation_level", self.activation_level);
    visit("af_minute", self.af_minute);
    visit("customer_wordJiange", self.customer_wordJiange);
    visit("worker_wordJiange", self.worker_wordJiange);
    visit("customer_faceJiange", self.customer_faceJiange);
  }

  bool operator==(const CommConfigBean&) const = default;
};

}  // namespace wire
