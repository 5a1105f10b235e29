#pragma once
// Identity and liveness shared by nodes and components.
//
// Every Object owns a small control block; Handle<T> keeps only that block, so it can be
// asked at any time whether the object still exists ("was this component destroyed?")
// without keeping the object alive. Copying an Object gives the copy a new identity.

#include <cstdint>
#include <memory>

namespace engine {

class Object;

struct ObjectControl {
  Object* object = nullptr;
};

class Object {
 public:
  Object() : control_(std::make_shared<ObjectControl>(ObjectControl{this})) {}
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { control_->object = nullptr; }

  const std::shared_ptr<ObjectControl>& Control() const { return control_; }
  // An object kept for a new life (a pooled copy of a template): from Retire on, every handle
  // to it reads as destroyed, and after Revive it is another object to them; new handles
  // see it alive. The control block is used again when no handle holds it any more.
  void Retire() { control_->object = nullptr; }
  void Revive() {
    if (control_.use_count() == 1) control_->object = this;
    else control_ = std::make_shared<ObjectControl>(ObjectControl{this});
  }
  uint64_t InstanceId() const { return reinterpret_cast<uintptr_t>(control_.get()); }

 private:
  std::shared_ptr<ObjectControl> control_;
};

// A weak reference to a node or component: Get() is null once the object is destroyed.
template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(T* object) : control_(object ? object->Control() : nullptr) {}  // NOLINT: implicit by design

  T* Get() const { return control_ && control_->object ? static_cast<T*>(control_->object) : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  // True when this handle was set to an object (alive or not).
  bool IsSet() const { return control_ != nullptr; }
  void Reset() { control_.reset(); }

  friend bool operator==(const Handle& a, const Handle& b) { return a.control_ == b.control_; }

 private:
  std::shared_ptr<ObjectControl> control_;
};

}  // namespace engine
