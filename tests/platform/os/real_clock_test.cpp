// The machine's clock in its private mode (set inside the program only) and reading it.
// No test here sets the operating system's clock.
#include "platform/os/real_clock.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <optional>
#include <string>

#include "support/time_zone_guard.h"

namespace rodev::testing {
namespace {

// Seconds since midnight of a reading, as a double.
double seconds_of(const ClockReading& reading) {
  return reading.seconds_since_midnight;
}

struct ModeCase {
  const char* setting;  // null: unset
  bool may_set_clock;
  std::optional<ClockMode> mode;  // nothing: refused
};

// The mode each setting of RODEV_EZAVU_CLOCK chooses, with and without the privilege to set
// the machine's clock; anything but the two words, in any case and blanks around, is refused.
TEST(RealClock, ModeFromSetting) {
  const ClockMode system = ClockMode::system;
  const ClockMode local = ClockMode::private_offset;
  // clang-format off
  const ModeCase cases[] = {
      {nullptr,       true,  system}, {nullptr,     false, local},
      {"",            true,  system}, {" \t ",      false, local},
      {"system",      false, system}, {"SYSTEM",    true,  system},
      {" System\t",   false, system}, {"private",   true,  local},
      {"Private",     true,  local},  {"private ",  true,  local},
      {"  PRIVATE  ", false, local},
      {"privat",      true,  std::nullopt}, {"private x", true, std::nullopt},
      {"sys tem",     true,  std::nullopt}, {"off",       false, std::nullopt},
      {"private\n",   true,  std::nullopt},
  };
  // clang-format on
  for (const ModeCase& c : cases) {
    const std::string shown = c.setting ? "'" + std::string(c.setting) + "'" : "unset";
    const Result<ClockMode> mode = clock_mode_from_setting(c.setting, c.may_set_clock);
    ASSERT_EQ(mode.ok(), c.mode.has_value()) << shown;
    if (c.mode) {
      EXPECT_EQ(mode.value(), *c.mode) << shown;
    } else {
      EXPECT_NE(mode.reason().find("RODEV_EZAVU_CLOCK"), std::string::npos) << shown;
      EXPECT_EQ(mode.reason().find('\n'), std::string::npos) << shown;
    }
  }
}

// A refused setting is named in the message with its unprintable bytes escaped, so the line
// cannot move the cursor or change colours on the terminal it is written to.
TEST(RealClock, RefusedSettingShownEscaped) {
  const Result<ClockMode> mode = clock_mode_from_setting("pri\033[2Jvate\x7f", true);
  ASSERT_FALSE(mode.ok());
  EXPECT_EQ(mode.reason().find('\033'), std::string::npos) << mode.reason();
  EXPECT_EQ(mode.reason().find('\x7f'), std::string::npos) << mode.reason();
  EXPECT_NE(mode.reason().find("pri\\x1b[2Jvate"), std::string::npos) << mode.reason();
}

// This test process as root holds the privilege; a process that gave it up does not.
TEST(RealClock, PrivilegeToSetTheClock) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to compare with";
  EXPECT_TRUE(may_set_system_clock());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Drop the privilege from the effective set only.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    ::syscall(SYS_capget, &header, data);
    data[CAP_TO_INDEX(CAP_SYS_TIME)].effective &= ~CAP_TO_MASK(CAP_SYS_TIME);
    ::syscall(SYS_capset, &header, data);
    ::_exit(may_set_system_clock() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// In private mode a new time and date are what the clock reads from then on.
TEST(RealClock, PrivateModeReadsWhatWasSet) {
  TimeZoneGuard zone("UTC");
  const auto clock = open_clock(ClockMode::private_offset);
  ASSERT_TRUE(clock->set_date(2031, 2, 28));
  ASSERT_TRUE(clock->set_time(10, 20, 30, 0));
  const ClockReading reading = clock->read();
  EXPECT_EQ(reading.date_text, "02-28-2031");
  EXPECT_GE(seconds_of(reading), 10 * 3600 + 20 * 60 + 30);
  EXPECT_LT(seconds_of(reading), 10 * 3600 + 20 * 60 + 32);
  EXPECT_EQ(reading.time_text.substr(0, 7), "10:20:3");
  // Setting the date keeps the time of day, setting the time keeps the date.
  ASSERT_TRUE(clock->set_date(2024, 2, 29));
  EXPECT_EQ(clock->read().date_text, "02-29-2024");
  EXPECT_EQ(clock->read().time_text.substr(0, 7), "10:20:3");
  ASSERT_TRUE(clock->set_time(23, 59, 0, 0));
  EXPECT_EQ(clock->read().date_text, "02-29-2024");
}

// The private mode follows the zone TZ names: the same instant reads an hour later in Paris.
TEST(RealClock, PrivateModeInTheLocalZone) {
  TimeZoneGuard zone("Europe/Paris");
  const auto clock = open_clock(ClockMode::private_offset);
  ASSERT_TRUE(clock->set_date(2024, 1, 15));
  ASSERT_TRUE(clock->set_time(12, 0, 0, 0));
  TimeZoneGuard utc("UTC");
  EXPECT_EQ(clock->read().time_text.substr(0, 5), "11:00");
}

// A zone changed after the clock was set shows at the next reading: the C library keeps the
// zone it read first until it is told to look again, so without the look this reads 12:00.
TEST(RealClock, ReadingFollowsAChangedZone) {
  TimeZoneGuard zone("UTC");
  const auto clock = open_clock(ClockMode::private_offset);
  ASSERT_TRUE(clock->set_date(2024, 1, 15));
  ASSERT_TRUE(clock->set_time(12, 0, 0, 0));
  ::setenv("TZ", "Asia/Tokyo", 1);
  const ClockReading reading = clock->read();
  EXPECT_EQ(reading.time_text.substr(0, 5), "21:00");
  EXPECT_EQ(reading.date_text, "01-15-2024");
}

struct Refusal {
  const char* what;
  bool (*set)(SystemClock&);
};

class PrivateRefusalTest : public ::testing::TestWithParam<Refusal> {};

// Impossible values and years outside 1980 to 2099 are refused and change nothing.
TEST_P(PrivateRefusalTest, RefusedAndUnchanged) {
  TimeZoneGuard zone("UTC");
  const auto clock = open_clock(ClockMode::private_offset);
  ASSERT_TRUE(clock->set_date(2030, 6, 1));
  ASSERT_TRUE(clock->set_time(6, 0, 0, 0));
  EXPECT_FALSE(GetParam().set(*clock)) << GetParam().what;
  const ClockReading reading = clock->read();
  EXPECT_EQ(reading.date_text, "06-01-2030") << GetParam().what;
  EXPECT_EQ(reading.time_text.substr(0, 6), "06:00:") << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Values, PrivateRefusalTest,
    ::testing::Values(
        Refusal{"24:00", [](SystemClock& c) { return c.set_time(24, 0, 0, 0); }},
        Refusal{"12:60", [](SystemClock& c) { return c.set_time(12, 60, 0, 0); }},
        Refusal{"12:00:60", [](SystemClock& c) { return c.set_time(12, 0, 60, 0); }},
        Refusal{"-1:00", [](SystemClock& c) { return c.set_time(-1, 0, 0, 0); }},
        Refusal{"2023-02-29", [](SystemClock& c) { return c.set_date(2023, 2, 29); }},
        Refusal{"2024-04-31", [](SystemClock& c) { return c.set_date(2024, 4, 31); }},
        Refusal{"2024-13-01", [](SystemClock& c) { return c.set_date(2024, 13, 1); }},
        Refusal{"2024-00-10", [](SystemClock& c) { return c.set_date(2024, 0, 10); }},
        Refusal{"1979-12-31", [](SystemClock& c) { return c.set_date(1979, 12, 31); }},
        Refusal{"2100-01-01", [](SystemClock& c) { return c.set_date(2100, 1, 1); }}));

// The system mode reads the machine's real-time clock (only read here, never set).
TEST(RealClock, SystemModeReadsTheMachineClock) {
  TimeZoneGuard zone("UTC");
  const auto clock = open_clock(ClockMode::system);
  // time() reads a coarse clock that may lag the reading by a few milliseconds, enough to
  // fall a second short; the bounds come from the clock the reading uses.
  const auto seconds_now = [] {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec % 86400) + static_cast<double>(now.tv_nsec) / 1e9;
  };
  const double low = seconds_now() - 0.01;
  const ClockReading reading = clock->read();
  const double high = seconds_now() + 0.01;
  // (a binary32 of the seconds in a day is good to 4 ms either way)
  if (high > low) {  // not across midnight
    EXPECT_GE(seconds_of(reading), low);
    EXPECT_LE(seconds_of(reading), high);
  }
}

}  // namespace
}  // namespace rodev::testing
