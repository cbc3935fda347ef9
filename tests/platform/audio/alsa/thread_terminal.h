// A terminal for tests of the real drivers: waits on a condition variable that only `wake`
// (or a deadline) stirs, so a player that forgets to wake a waiting caller shows up as a miss.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/audio/timer_driver.h"
#include "platform/terminal.h"

namespace rodev::testing {

class ThreadTerminal final : public Terminal {
 public:
  void attach_screen(const CellGrid&) override {}
  std::int64_t monotonic_ns() override { return monotonic_now_ns(); }
  std::int64_t tick_origin_ns() override { return 0; }
  void wait(const WaitRequest& request, KeyBuffer&) override {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (request.condition && request.condition()) return;
      if (request.deadline_ns && monotonic_now_ns() >= *request.deadline_ns) return;
      // A wait without a deadline must be ended by a wake; give up after a long while.
      if (!woken_.wait_for(lock, std::chrono::seconds(10), [this] { return wake_pending_; })) {
        ++missed_wakes;
        if (!request.deadline_ns) return;
      }
      wake_pending_ = false;
    }
  }
  void wake() override {
    std::lock_guard lock(mutex_);
    ++wakes;
    wake_pending_ = true;
    woken_.notify_all();
  }
  void beep() override {}
  void release() override {}
  void reclaim() override {}

  int wakes = 0;
  int missed_wakes = 0;

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  bool wake_pending_ = false;
};

}  // namespace rodev::testing
