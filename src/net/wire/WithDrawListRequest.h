/*
 * Describes one page of a payment history query, with a Map that serves both the JSON writer and
 * the reader.
 */
#pragma once
// Asks for the account's payment history, POST "en/get/userwithdraw".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct WithDrawListRequest {
  static constexpr std::string_view kName = "WithDrawListRequest";

  std::int32_t user_id = 0;
  std::int32_t app_id = 0;
  std::int32_t wd_type = 0;
  // Both paging fields are written even when left at 0, and their range is not checked here.
  std::int32_t page = 0;
  std::int32_t page_size = 0;
  std::optional<std::string> open_id{};

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("user_id", self.user_id);
    visit("app_id", self.app_id);
    visit("wd_type", self.wd_type);
    visit("page", self.page);
    visit("page_size", self.page_size);
    // The key is `open_id` here but `openid` in WithDrawRequest; a reader ignores unknown keys, so
    // a mix-up would raise no error.
    visit("open_id", self.open_id);
  }

  bool operator==(const WithDrawListRequest&) const = default;
};

}  // namespace wire
