// Work finished on one thread handed back to the thread of an io_context.
#include "http/CompletionMailbox.h"

#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <gtest/gtest.h>

namespace {

using server::CompletionMailbox;

struct Trace {
  std::vector<int> ran;
  std::vector<std::thread::id> threads;
  int destroyed = 0;
};

class Note final : public CompletionMailbox::Delivery {
 public:
  Note(Trace& trace, int n) : trace_(trace), n_(n) {}
  ~Note() override { ++trace_.destroyed; }
  void Run() override {
    trace_.ran.push_back(n_);
    trace_.threads.push_back(std::this_thread::get_id());
    if (n_ < 0) throw std::runtime_error("a delivery that fails");
  }

 private:
  Trace& trace_;
  int n_;
};

TEST(CompletionMailbox, DeliveriesFromAnotherThreadRunOnTheContextsThreadInOrderOnOneWake) {
  boost::asio::io_context context(1);
  auto work = boost::asio::make_work_guard(context);  // so the context never stops for lack of work
  auto executor = boost::asio::any_io_executor(context.get_executor());
  CompletionMailbox& mailbox = CompletionMailbox::Of(executor);
  EXPECT_EQ(&mailbox, &CompletionMailbox::Of(executor));  // one per context
  Trace trace;
  // A failing delivery in the middle costs the others nothing.
  std::thread writer([&] {
    for (int n : {1, 2, -3, 4, 5}) mailbox.Deliver(new Note(trace, n), executor);
  });
  writer.join();
  // Everything queued before the context ran is one handler: the thread is woken once.
  EXPECT_EQ(context.run_one(), 1u);
  EXPECT_EQ(trace.ran, (std::vector<int>{1, 2, -3, 4, 5}));
  EXPECT_EQ(trace.destroyed, 5);
  for (auto id : trace.threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(context.poll(), 0u);  // nothing else was posted

  // After a drain the next delivery wakes the thread again.
  std::thread(([&] { mailbox.Deliver(new Note(trace, 6), executor); })).join();
  EXPECT_EQ(context.poll(), 1u);
  EXPECT_EQ(trace.ran.back(), 6);
}

TEST(CompletionMailbox, ManyThreadsDeliverAndEveryDeliveryRunsOnce) {
  boost::asio::io_context context(1);
  auto executor = boost::asio::any_io_executor(context.get_executor());
  auto work = boost::asio::make_work_guard(context);
  std::thread network([&] { context.run(); });
  Trace trace;  // touched only by the network thread while it runs
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&, t] {
      CompletionMailbox& mailbox = CompletionMailbox::Of(executor);
      for (int i = 0; i < kEach; ++i) mailbox.Deliver(new Note(trace, t * kEach + i), executor);
    });
  }
  for (auto& writer : writers) writer.join();
  work.reset();
  network.join();  // returns once every drain ran
  ASSERT_EQ(trace.ran.size(), static_cast<std::size_t>(kThreads * kEach));
  EXPECT_EQ(trace.destroyed, kThreads * kEach);
  // Each writer's deliveries ran in the order it made them.
  std::vector<int> last(kThreads, -1);
  for (int n : trace.ran) {
    EXPECT_GT(n % kEach, last[n / kEach]) << n;
    last[n / kEach] = n % kEach;
  }
}

TEST(CompletionMailbox, DeliveriesLeftWhenTheContextGoesAreDestroyedUnrun) {
  Trace trace;
  {
    boost::asio::io_context context(1);
    auto executor = boost::asio::any_io_executor(context.get_executor());
    CompletionMailbox::Of(executor).Deliver(new Note(trace, 1), executor);
    CompletionMailbox::Of(executor).Deliver(new Note(trace, 2), executor);
  }
  EXPECT_TRUE(trace.ran.empty());
  EXPECT_EQ(trace.destroyed, 2);
}

}  // namespace
