#include "http/CompletionMailbox.h"

#include <boost/asio/execution/context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/query.hpp>

namespace server {

CompletionMailbox::CompletionMailbox(boost::asio::execution_context& context)
    : boost::asio::execution_context::service(context) {}

CompletionMailbox::~CompletionMailbox() { Destroy(queued_.exchange(nullptr)); }

CompletionMailbox& CompletionMailbox::Of(const boost::asio::any_io_executor& executor) {
  return boost::asio::use_service<CompletionMailbox>(
      boost::asio::query(executor, boost::asio::execution::context));
}

void CompletionMailbox::Deliver(Delivery* delivery, const boost::asio::any_io_executor& executor) {
  Delivery* head = queued_.load(std::memory_order_relaxed);
  do {
    delivery->next_ = head;
  } while (!queued_.compare_exchange_weak(head, delivery, std::memory_order_release, std::memory_order_relaxed));
  // Only the delivery that found the list empty wakes the thread: a drain is already on its
  // way for any other, and it takes the whole list when it runs.
  if (head == nullptr) boost::asio::post(executor, [this] { Drain(); });
}

void CompletionMailbox::Drain() {
  Delivery* newest = queued_.exchange(nullptr, std::memory_order_acquire);
  // The list is newest first; run it oldest first.
  Delivery* oldest = nullptr;
  while (newest) {
    Delivery* next = newest->next_;
    newest->next_ = oldest;
    oldest = newest;
    newest = next;
  }
  while (oldest) {
    Delivery* next = oldest->next_;
    try {
      oldest->Run();
    } catch (...) {
      // A delivery answers its own failures; one that throws must not cost the others theirs.
    }
    delete oldest;
    oldest = next;
  }
}

void CompletionMailbox::shutdown() { Destroy(queued_.exchange(nullptr)); }

void CompletionMailbox::Destroy(Delivery* list) {
  while (list) {
    Delivery* next = list->next_;
    delete list;
    list = next;
  }
}

}  // namespace server
