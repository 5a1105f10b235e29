#pragma once
// A subscription that can be ended: timers hand one out, and Dispose() stops them.
// Copies share the subscription; disposing any copy ends it for all.

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Disposable {
 public:
  // What a subscription is, to the one who hands it out: ended once by the first Dispose,
  // and maybe ended by itself (a one-shot timer that fired). A source that keeps its own state
  // can be the subscription itself, so handing one out costs no allocation of its own.
  class Subscription {
   public:
    virtual ~Subscription() = default;
    virtual void End() = 0;
    virtual bool Ended() const { return false; }

   private:
    friend class Disposable;
    bool disposed_ = false;
  };

  Disposable() = default;
  explicit Disposable(std::function<void()> onDispose, std::function<bool()> finished = nullptr)
      : state_(std::make_shared<Functions>(std::move(onDispose), std::move(finished))) {}
  explicit Disposable(std::shared_ptr<Subscription> subscription) : state_(std::move(subscription)) {}

  void Dispose() {
    if (!state_ || state_->disposed_) return;
    state_->disposed_ = true;
    state_->End();
  }
  // Also true once the subscription ended by itself (a one-shot timer that fired).
  bool IsDisposed() const { return !state_ || state_->disposed_ || state_->Ended(); }
  bool IsSet() const { return state_ != nullptr; }
  explicit operator bool() const { return !IsDisposed(); }

 private:
  class Functions final : public Subscription {
   public:
    Functions(std::function<void()> onDispose, std::function<bool()> finished)
        : onDispose_(std::move(onDispose)), finished_(std::move(finished)) {}
    void End() override {
      if (auto action = std::move(onDispose_)) action();
    }
    bool Ended() const override { return finished_ && finished_(); }

   private:
    std::function<void()> onDispose_;
    std::function<bool()> finished_;
  };
  std::shared_ptr<Subscription> state_;
};

// A group of subscriptions ended together (a view's timers, a customer's tweens).
class CompositeDisposable {
 public:
  CompositeDisposable() = default;
  CompositeDisposable(const CompositeDisposable&) = delete;
  CompositeDisposable& operator=(const CompositeDisposable&) = delete;
  ~CompositeDisposable() { Dispose(); }

  // Adding to a disposed group ends the subscription at once. Subscriptions that have ended
  // (disposed, or fired once) leave the group, so a group that keeps getting new timers only
  // holds the live ones.
  void Add(Disposable d) {
    if (disposed_) {
      d.Dispose();
      return;
    }
    std::erase_if(items_, [](const Disposable& item) { return item.IsDisposed(); });
    items_.push_back(std::move(d));
  }
  // Ends every subscription; later Adds are ended at once.
  void Dispose() {
    disposed_ = true;
    Clear();
  }
  // Ends every subscription and takes new ones again, as a new group would.
  void Renew() {
    Clear();
    disposed_ = false;
  }
  // Ends every subscription but keeps the group usable.
  void Clear() {
    auto items = std::move(items_);
    items_.clear();
    for (auto& d : items) d.Dispose();
  }
  bool IsDisposed() const { return disposed_; }
  size_t Count() const { return items_.size(); }

 private:
  std::vector<Disposable> items_;
  bool disposed_ = false;
};

}  // namespace engine
