#pragma once
// Hands work finished on another thread (say, saves the store's writer committed) back to the
// thread of one io_context. Deliveries queue in a lock-free list and the io_context is woken
// once for all that queued before it ran, not once per delivery: a group commit of a hundred
// saves wakes each network thread once, and the committing thread neither allocates nor
// enters the io_context's scheduler for every save.
//
// The mailbox is a service of its io_context: one per context, made on first use and gone
// with it. Deliveries still queued when the context shuts down are destroyed without running,
// as handlers posted to it would be.

#include <atomic>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/execution_context.hpp>

namespace server {

class CompletionMailbox final : public boost::asio::execution_context::service {
 public:
  // One finished piece of work. It is run, then deleted, on the mailbox's thread, so what it
  // owns is freed by the thread that (typically) made it.
  class Delivery {
   public:
    virtual ~Delivery() = default;
    virtual void Run() = 0;

   private:
    friend class CompletionMailbox;
    Delivery* next_ = nullptr;
  };

  using key_type = CompletionMailbox;
  static inline boost::asio::execution_context::id id;

  explicit CompletionMailbox(boost::asio::execution_context& context);
  ~CompletionMailbox() override;

  // The mailbox of `executor`'s io_context (made on first use; any thread).
  static CompletionMailbox& Of(const boost::asio::any_io_executor& executor);

  // Any thread: queues `delivery` (taking ownership) and, when the mailbox was empty, posts
  // one drain to `executor`, which must belong to this mailbox's context. Deliveries run in
  // the order they were queued.
  void Deliver(Delivery* delivery, const boost::asio::any_io_executor& executor);

 private:
  void shutdown() override;
  void Drain();
  static void Destroy(Delivery* list);

  std::atomic<Delivery*> queued_{nullptr};  // newest first
};

}  // namespace server
