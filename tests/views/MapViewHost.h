// A stand-in for a toolkit's event loop: tasks a paint box posts from any thread run
// on the test's thread when the test pumps.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "controls/PaintBox.h"

class TMapViewHost {
 public:
  void Attach(TCairoPaintBox& box) {
    box.HostPost = [this](std::function<void()> task) {
      {
        std::lock_guard lock(Mutex);
        Tasks.push_back(std::move(task));
      }
      Posted.notify_one();
    };
  }

  // Runs tasks until `done` holds; false after a minute without a task.
  bool PumpUntil(const std::function<bool()>& done) {
    while (!done()) {
      std::function<void()> task;
      {
        std::unique_lock lock(Mutex);
        if (!Posted.wait_for(lock, std::chrono::seconds(60), [this] { return !Tasks.empty(); })) return false;
        task = std::move(Tasks.front());
        Tasks.pop_front();
      }
      task();
    }
    return true;
  }

  // Runs whatever is queued now.
  int RunQueued() {
    std::deque<std::function<void()>> tasks;
    {
      std::lock_guard lock(Mutex);
      tasks.swap(Tasks);
    }
    for (auto& task : tasks) task();
    return static_cast<int>(tasks.size());
  }

 private:
  std::mutex Mutex;
  std::condition_variable Posted;
  std::deque<std::function<void()>> Tasks;
};
