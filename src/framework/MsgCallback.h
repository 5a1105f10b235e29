#pragma once
// The callback type of the bus (a handler taking the argument list). Two callbacks are
// equal when they call the same method on the same object; a callback made from a lambda
// is equal only to its own copies.

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "framework/MsgArgs.h"

class MsgCallback {
 public:
  using Function = std::function<void(const MsgArgs&)>;

  MsgCallback() = default;
  MsgCallback(std::nullptr_t) {}  // NOLINT: a missing callback
  // An anonymous callback; its identity is this construction.
  template <typename F>
    requires(std::is_invocable_v<F&, const MsgArgs&> && !std::is_same_v<std::decay_t<F>, MsgCallback> &&
             !std::is_same_v<std::decay_t<F>, std::nullptr_t>)
  MsgCallback(F&& fn)  // NOLINT: implicit, lambdas convert
      : fn_(std::forward<F>(fn)), identity_(fn_ ? std::make_shared<char>() : nullptr) {}

  template <typename C>
  static MsgCallback Bind(C* target, void (C::*method)(const MsgArgs&)) {
    MsgCallback cb;
    if (!target || !method) return cb;
    cb.fn_ = [target, method](const MsgArgs& args) { (target->*method)(args); };
    cb.target_ = target;
    cb.methodType_ = &typeid(method);
    static_assert(sizeof(method) <= sizeof(cb.method_));
    std::memcpy(cb.method_, &method, sizeof(method));
    cb.methodSize_ = sizeof(method);
    return cb;
  }

  explicit operator bool() const { return static_cast<bool>(fn_); }
  void operator()(const MsgArgs& args) const { fn_(args); }

  friend bool operator==(const MsgCallback& a, const MsgCallback& b) {
    if (!a.fn_ || !b.fn_) return !a.fn_ && !b.fn_;
    if (a.identity_ || b.identity_) return a.identity_ == b.identity_;
    return a.target_ == b.target_ && *a.methodType_ == *b.methodType_ && a.methodSize_ == b.methodSize_ &&
           std::memcmp(a.method_, b.method_, a.methodSize_) == 0;
  }

 private:
  Function fn_;
  std::shared_ptr<char> identity_;
  const void* target_ = nullptr;
  const std::type_info* methodType_ = nullptr;
  unsigned char method_[2 * sizeof(void*)] = {};
  size_t methodSize_ = 0;
};
