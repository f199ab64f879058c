#include "base/workers.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace qm {

namespace {

struct Queued {
  TaskGroup* group;
  int* pending;
  std::function<void()> task;
};

struct Workers {
  std::mutex lock;
  std::condition_variable queued;    // a task was queued
  std::condition_variable finished;  // a task has run
  std::deque<Queued> queue;
  std::vector<std::thread> threads;
  bool started = false;
};

// Never destroyed: the threads wait for work until the process ends them.
Workers& Shared() {
  static Workers* workers = new Workers;
  return *workers;
}

void RunCaught(const std::function<void()>& task) {
  try {
    task();
  } catch (...) {
  }
}

void Finish(Workers& w, int* pending) {
  std::lock_guard<std::mutex> hold(w.lock);
  --*pending;
  w.finished.notify_all();
}

void WorkerLoop(Workers& w) {
  for (;;) {
    std::unique_lock<std::mutex> hold(w.lock);
    w.queued.wait(hold, [&] { return !w.queue.empty(); });
    Queued next = std::move(w.queue.front());
    w.queue.pop_front();
    hold.unlock();
    RunCaught(next.task);
    next.task = nullptr;  // what it holds goes before its group may
    if (next.pending) Finish(w, next.pending);
  }
}

// Under the workers' lock.
bool AddWorker(Workers& w) {
  try {
    w.threads.emplace_back([&w] { WorkerLoop(w); });
    return true;
  } catch (const std::system_error&) {
    return false;  // those started do the work
  }
}

}  // namespace

// The caller starts one worker, which starts the others: each start costs the thread that
// makes it most of a millisecond under Wine, and the caller is the program starting up.
void StartWorkers() {
  Workers& w = Shared();
  std::lock_guard<std::mutex> hold(w.lock);
  if (w.started) return;
  w.started = true;
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  const unsigned count = std::clamp(processors - 1, 1u, 4u);
  if (!AddWorker(w) || count == 1) return;
  auto others = [&w, count] {
    std::lock_guard<std::mutex> hold(w.lock);
    while (w.threads.size() < count && AddWorker(w)) {
    }
  };
  w.queue.push_front({nullptr, nullptr, others});  // of no group: nobody waits for it
  w.queued.notify_one();
}

void TaskGroup::Run(std::function<void()> task) {
  StartWorkers();
  Workers& w = Shared();
  {
    std::lock_guard<std::mutex> hold(w.lock);
    if (!w.threads.empty()) {
      w.queue.push_back({this, &pending_, std::move(task)});
      ++pending_;
      w.queued.notify_one();
      return;
    }
  }
  RunCaught(task);
}

void TaskGroup::Wait() {
  Workers& w = Shared();
  std::unique_lock<std::mutex> hold(w.lock);
  while (pending_ > 0) {
    auto mine = std::find_if(w.queue.begin(), w.queue.end(), [this](const Queued& q) { return q.group == this; });
    if (mine == w.queue.end()) {
      w.finished.wait(hold);
      continue;
    }
    Queued next = std::move(*mine);
    w.queue.erase(mine);
    hold.unlock();
    RunCaught(next.task);
    hold.lock();
    --pending_;
    w.finished.notify_all();
  }
}

}  // namespace qm
