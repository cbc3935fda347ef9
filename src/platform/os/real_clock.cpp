/*
 * Serves a clock whose time is CLOCK_REALTIME plus an offset, and picks whether a setting moves
 * the machine's clock or only that offset. open_real_clock takes the mode from the environment
 * variable, or from the process's privilege when that is unset or blank, and builds a RealClock
 * with it. The three setters compute the wanted instant and hand it to move_to, the one place
 * where the modes differ. In system mode the offset stays 0, so the same reading code serves both.
 */
#include "platform/os/real_clock.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock_texts.h"
#include "platform/os/monotonic_clock.h"
#include "platform/os/zone_follower.h"
#include "platform/printable_text.h"
#include "platform/time_units.h"

namespace rodev {
namespace {

// `text` without the blanks (spaces and tabs) around it.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // For " private\t" the first kept index is 1 and the last 7, which gives 7 - 1 + 1 = 7
  // characters.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Whether `text` is `word` (lower case) in any letter case.
bool same_word(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c =
        text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != word[i]) return false;
  }
  return true;
}

std::int64_t machine_realtime_ns() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * nanoseconds_per_second + now.tv_nsec;
}

class RealClock final : public SystemClock {
 public:
  explicit RealClock(ClockMode mode) : mode_(mode) {}

  ClockReading read() override {
    // The zone is followed before the instant is turned into a reading, so a zone change already
    // shows in this one.
    zone_.follow(monotonic_now_ns());
    return clock_reading_at(now_ns());
  }

  bool set_time(int hours, int minutes, int seconds, int hundredths) override {
    // Read once, so that the local date kept and the difference taken in move_to rest on the same
    // instant.
    const std::int64_t now = now_ns();
    return move_to(now, with_local_time(now, hours, minutes, seconds, hundredths));
  }

  bool set_date(int year, int month, int day) override {
    const std::int64_t now = now_ns();
    return move_to(now, with_local_date(now, year, month, day));
  }

  bool set_date_and_time(int year, int month, int day, int hours, int minutes, int seconds,
                         int hundredths) override {
    return move_to(now_ns(),
                   local_date_and_time(year, month, day, hours, minutes, seconds, hundredths));
  }

 private:
  // The clock's time: the machine's, plus what a private setting moved it by.
  std::int64_t now_ns() const { return machine_realtime_ns() + offset_ns_; }

  // Makes the clock read `wanted` from the instant `now` on; false when it cannot.
  bool move_to(std::int64_t now, std::optional<std::int64_t> wanted) {
    if (!wanted) return false;
    if (mode_ == ClockMode::private_offset) {
      // Added, not assigned, because `now` already holds the old offset: with the machine at 12:00
      // and the clock at 15:00 (+3 h), setting 14:00 adds -1 h and leaves +2 h.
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
  ZoneFollower zone_;
};

}  // namespace

Result<ClockMode> clock_mode_from_setting(const char* setting, bool may_set_clock) {
  const std::string_view value = trimmed(setting != nullptr ? setting : "");
  if (value.empty()) return may_set_clock ? ClockMode::system : ClockMode::private_offset;
  if (same_word(value, "system")) return ClockMode::system;
  if (same_word(value, "private")) return ClockMode::private_offset;
  return Failure{"RODEV_EZAVU_CLOCK=\"" + printable_text(setting) + "\"" +
                 " is neither system nor private"};
}

bool may_set_system_clock() {
  // Pid 0 asks about the calling thread. Version 3 returns the capability sets as two 32-bit
  // words, hence the array; CAP_TO_INDEX picks the word and CAP_TO_MASK the bit in it.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  return (data[CAP_TO_INDEX(CAP_SYS_TIME)].effective & CAP_TO_MASK(CAP_SYS_TIME)) != 0;
}

std::unique_ptr<SystemClock> open_clock(ClockMode mode) {
  return std::make_unique<RealClock>(mode);
}

Result<std::unique_ptr<SystemClock>> open_real_clock() {
  const Result<ClockMode> mode =
      clock_mode_from_setting(std::getenv("RODEV_EZAVU_CLOCK"), may_set_system_clock());
  if (!mode) return Failure{mode.reason()};
  return open_clock(mode.value());
}

}  // namespace rodev
