#pragma once
// Envelopes of endpoint answers.

#include <string>
#include <string_view>

#include "app/ApiError.h"
#include "net/wire/BaseModel.h"

namespace server {

inline wire::BaseModel Refuse(ApiError error) { return wire::BaseModel::Refusal(Code(error), Message(error)); }

template <wire::Message T>
wire::BaseModel Reply(const T& payload) {
  return wire::BaseModel::Ok(payload);
}

// The JSON text of an answer envelope, the same bytes as wire::ToText(model): written straight
// into one string, without the envelope's own JSON tree and the copy of `data` it would hold.
// Every answer is written this way, so it is the cheap path of every request.
std::string ReplyText(const wire::BaseModel& model);

// A text field a client filled in: present, not empty and not longer than `max` bytes.
inline bool Filled(const std::optional<std::string>& text, std::size_t max) {
  return text && !text->empty() && text->size() <= max;
}

}  // namespace server
