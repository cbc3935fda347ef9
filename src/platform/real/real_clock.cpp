#include "platform/real/real_clock.h"

#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/time_units.h"

#include "platform/clock_texts.h"

namespace rodev {
namespace {


std::int64_t machine_realtime_ns() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * nanoseconds_per_second + now.tv_nsec;
}

class RealClock final : public SystemClock {
 public:
  explicit RealClock(ClockMode mode) : mode_(mode) {}

  ClockReading read() override { return clock_reading_at(now_ns()); }

  bool set_time(int hours, int minutes, int seconds, int hundredths) override {
    const std::int64_t now = now_ns();
    return move_to(now, with_local_time(now, hours, minutes, seconds, hundredths));
  }

  bool set_date(int year, int month, int day) override {
    const std::int64_t now = now_ns();
    return move_to(now, with_local_date(now, year, month, day));
  }

 private:
  // The clock's time: the machine's, plus what a private setting moved it by.
  std::int64_t now_ns() const { return machine_realtime_ns() + offset_ns_; }

  // Makes the clock read `wanted` from the instant `now` on; false when it cannot.
  bool move_to(std::int64_t now, std::optional<std::int64_t> wanted) {
    if (!wanted) return false;
    if (mode_ == ClockMode::private_offset) {
      offset_ns_ += *wanted - now;
      return true;
    }
    // Keep the time that passed since `now` was read, so the setting is not late by it.
    const std::int64_t target = *wanted + (machine_realtime_ns() - now);
    timespec setting{};
    setting.tv_sec = static_cast<time_t>(target / nanoseconds_per_second);
    setting.tv_nsec = static_cast<long>(target % nanoseconds_per_second);
    return clock_settime(CLOCK_REALTIME, &setting) == 0;
  }

  ClockMode mode_;
  std::int64_t offset_ns_ = 0;
};

}  // namespace

ClockMode clock_mode_from_setting(const char* setting) {
  if (setting != nullptr && std::string_view(setting) == "private") return ClockMode::private_offset;
  return ClockMode::system;
}

std::unique_ptr<SystemClock> open_clock(ClockMode mode) { return std::make_unique<RealClock>(mode); }

std::unique_ptr<SystemClock> open_real_clock() {
  return open_clock(clock_mode_from_setting(std::getenv("RODEV_EZAVU_CLOCK")));
}

}  // namespace rodev
