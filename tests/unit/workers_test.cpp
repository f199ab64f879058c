#include "base/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace qm {
namespace {

TEST(Workers, WaitReturnsOnlyWhenEveryTaskHasRun) {
  std::atomic<int> done{0};
  std::mutex lock;
  std::set<std::thread::id> threads;
  TaskGroup group;
  for (int i = 0; i < 64; ++i)
    group.Run([&] {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      {
        std::lock_guard<std::mutex> hold(lock);
        threads.insert(std::this_thread::get_id());
      }
      ++done;
    });
  group.Wait();
  EXPECT_EQ(64, done.load());
  // Work is shared out, not run one task after another on the caller.
  if (std::thread::hardware_concurrency() > 1) {
    EXPECT_GT(threads.size(), 1u);
  }
}

// A task that waits on a group of its own, with more such tasks than workers: the waiting
// threads run their own queued tasks, so nothing waits for a worker that never comes.
TEST(Workers, TasksMayWaitOnGroupsOfTheirOwn) {
  std::atomic<int> inner{0};
  TaskGroup outer;
  for (int i = 0; i < 12; ++i)
    outer.Run([&] {
      TaskGroup mine;
      for (int j = 0; j < 5; ++j) mine.Run([&] { ++inner; });
      mine.Wait();
    });
  outer.Wait();
  EXPECT_EQ(60, inner.load());
}

TEST(Workers, ATaskThatThrowsEndsAloneAndTheGroupStillFinishes) {
  std::atomic<int> done{0};
  {
    TaskGroup group;
    for (int i = 0; i < 8; ++i)
      group.Run([&, i] {
        if (i % 2) throw std::runtime_error("task failed");
        ++done;
      });
  }  // the destructor waits
  EXPECT_EQ(4, done.load());
  // The workers are still there for the next group.
  TaskGroup next;
  next.Run([&] { ++done; });
  next.Wait();
  EXPECT_EQ(5, done.load());
}

}  // namespace
}  // namespace qm
