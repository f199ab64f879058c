// A few threads kept for the program's life, for work split across processors. Starting a
// thread costs a millisecond or more under Wine, as much as a quarter of a save's deflate.
#pragma once

#include <functional>

namespace qm {

// Starts the shared workers (one fewer than the processors, at most four) unless they run
// already. The program calls it first thing, so that nothing waits for them later; a
// TaskGroup starts them too.
void StartWorkers();

// Tasks handed to the shared workers. Wait (and the destructor) returns when every task of
// the group has run. A task that throws ends there; what it reports is what it left. With no
// worker to be had a task runs at once on the calling thread. A waiting thread runs its own
// group's queued tasks itself, so a task may wait on a group of its own.
class TaskGroup {
 public:
  TaskGroup() = default;
  TaskGroup(const TaskGroup&) = delete;
  TaskGroup& operator=(const TaskGroup&) = delete;
  ~TaskGroup() { Wait(); }

  void Run(std::function<void()> task);
  void Wait();

 private:
  int pending_ = 0;  // guarded by the workers' lock
};

}  // namespace qm
