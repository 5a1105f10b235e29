#pragma once
// A value or the refusal that stands in its way.

#include <optional>
#include <utility>

#include "app/ApiError.h"

namespace server {

template <class T>
class ApiResult {
 public:
  ApiResult(T value) : value_(std::move(value)) {}  // NOLINT: a value converts implicitly
  ApiResult(ApiError error) : error_(error) {}      // NOLINT: so does a refusal

  bool ok() const { return value_.has_value(); }
  ApiError error() const { return error_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

 private:
  std::optional<T> value_;
  ApiError error_ = ApiError::Internal;
};

}  // namespace server
