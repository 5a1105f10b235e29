#pragma once
// Envelopes of endpoint answers.

#include <string_view>

#include "app/ApiError.h"
#include "net/wire/BaseModel.h"

namespace server {

inline wire::BaseModel Refuse(ApiError error) { return wire::BaseModel::Refusal(Code(error), Message(error)); }

template <wire::Message T>
wire::BaseModel Reply(const T& payload) {
  return wire::BaseModel::Ok(payload);
}

// A text field a client filled in: present, not empty and not longer than `max` bytes.
inline bool Filled(const std::optional<std::string>& text, std::size_t max) {
  return text && !text->empty() && text->size() <= max;
}

}  // namespace server
