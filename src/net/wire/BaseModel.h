#pragma once
// The answer envelope of every endpoint: {"code": 0, "message": "success", "data": {...}}.
// A non-zero code is a refusal; its message is a short stable identifier that the game looks
// up in its error-text table, and "data" is then null.

#include <cstdint>
#include <string>
#include <string_view>

#include "net/wire/WireJson.h"

namespace wire {

struct BaseModel {
  static constexpr std::string_view kName = "BaseModel";
  static constexpr std::string_view kSuccess = "success";

  std::int32_t code = 0;
  std::string message;
  Json data;  // null when absent

  template <Message T>
  static BaseModel Ok(const T& payload) {
    return BaseModel{0, std::string(kSuccess), ToJson(payload)};
  }
  static BaseModel Refusal(std::int32_t refusalCode, std::string_view identifier) {
    return BaseModel{refusalCode, std::string(identifier), Json(nullptr)};
  }

  bool ok() const { return code == 0; }

  // Reads `data` as the operation's result type; an empty text on success.
  template <Message T>
  [[nodiscard]] std::string DataAs(T& out) const {
    if (data.is_null()) return std::string(T::kName) + ": no data";
    return FromJson(data, out);
  }

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("code", self.code);
    visit("message", self.message);
    visit("data", self.data);
  }
};

}  // namespace wire
