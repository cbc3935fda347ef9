// The whole clock across the changes of daylight saving time of 2026 in four zones (an hour
// forward and back, half an hour, and a zone of +05:45 that never changes), at every phase of
// its waits: the time box only ever shows a time that the zone has, and the hour is struck as
// many times as the hour the time box shows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "face_reading.h"
#include "platform/time_units.h"
#include "support/program_fixture.h"
#include "tone_events.h"

namespace rodev {
namespace {

using namespace rodev::testing;
using namespace std::chrono;

// The time box text of a local time: "3:00:00 am".
std::string twelve_hour_text(const std::tm& t) {
  const int hour = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d:%02d %s", hour, t.tm_min, t.tm_sec,
                t.tm_hour > 11 ? "pm" : "am");
  return text;
}

// Every time box text the zone (TZ, set) shows at some second from `first` to `last`.
std::set<std::string> times_the_zone_has(std::int64_t first, std::int64_t last) {
  std::set<std::string> texts;
  for (std::int64_t second = first; second <= last; ++second) {
    const auto t = static_cast<std::time_t>(second);
    std::tm local{};
    localtime_r(&t, &local);
    texts.insert(twelve_hour_text(local));
  }
  return texts;
}

// The hour of a time box text, 0 for none.
int shown_hour_of(const std::string& time_box) {
  return time_box.empty() ? 0 : std::stoi(time_box.substr(0, time_box.find(':')));
}

struct Render {
  std::int64_t pit = 0;
  std::string time_box;
};

struct Change {
  const char* zone;
  sys_seconds at;  // the instant the local hour turns (UTC)
  int hour_after;  // the hour of the first second after the turn (1..12)
};

constexpr sys_seconds utc(year_month_day day, int hours, int minutes) {
  return sys_days{day} + std::chrono::hours{hours} + std::chrono::minutes{minutes};
}

TEST(DaylightSaving, OnlyTimesTheZoneHasAndTheHourShownIsStruck) {
  const Change changes[] = {
      {"Europe/Berlin", utc(2026y / March / 29, 1, 0), 3},           // 01:59:59 CET, 03:00 CEST
      {"Europe/Berlin", utc(2026y / October / 25, 1, 0), 2},         // 02:59:59 CEST, 02:00 CET
      {"America/New_York", utc(2026y / March / 8, 7, 0), 3},         // 01:59:59 EST, 03:00 EDT
      {"America/New_York", utc(2026y / November / 1, 6, 0), 1},      // 01:59:59 EDT, 01:00 EST
      {"Australia/Lord_Howe", utc(2026y / April / 4, 15, 0), 1},     // 01:59:59, then 01:30:00
      {"Australia/Lord_Howe", utc(2026y / October / 3, 15, 30), 2},  // 01:59:59, then 02:30:00
      {"Asia/Kathmandu", utc(2026y / March / 29, 0, 15), 6},         // 05:59:59, then 06:00:00
      {"Asia/Kathmandu", utc(2026y / October / 25, 18, 15), 12},     // midnight
  };
  constexpr int run_seconds = 60;
  for (const Change& change : changes) {
    for (int milliseconds = 0; milliseconds < 1000; milliseconds += 50) {
      const std::int64_t change_s = change.at.time_since_epoch().count();
      SCOPED_TRACE(std::string(change.zone) + " " + std::to_string(change_s) + " +" +
                   std::to_string(milliseconds) + " ms");
      const std::int64_t start_ns =
          (change_s - 9) * nanoseconds_per_second + milliseconds * 1'000'000LL;
      SimulatedProgram clock(start_ns, change.zone);
      std::vector<Render> renders;
      std::vector<SoundEvent> strokes;
      SoundEvents events([&](const SoundEvent& e) {
        if (e.kind == SoundKind::hour_strokes) strokes.push_back(e);
      });
      clock.world().on_render = [&](const CellGrid& grid, std::int64_t pit) {
        events.drain(clock.world());
        if (shows_face(grid) && !time_box(grid).empty()) renders.push_back({pit, time_box(grid)});
      };
      EXPECT_FALSE(clock.run_for(run_seconds, "NT"));
      events.drain(clock.world());
      events.finish();

      const std::set<std::string> existing =
          times_the_zone_has(change_s - 10, change_s + run_seconds);
      for (const Render& render : renders) {
        EXPECT_TRUE(existing.contains(render.time_box)) << render.time_box << " does not exist";
      }
      ASSERT_EQ(strokes.size(), 1u);
      std::string shown_at_strokes;
      for (const Render& render : renders) {
        if (render.pit <= strokes[0].first.pit) shown_at_strokes = render.time_box;
      }
      EXPECT_EQ(strokes[0].notes, shown_hour_of(shown_at_strokes)) << shown_at_strokes;
      // Unless the rollover's reading fell just before the turn (its waits end on the tick
      // grid, so now and then it still reads second 59), the time shown is the new hour's.
      if (!shown_at_strokes.starts_with(std::to_string(shown_hour_of(shown_at_strokes)) +
                                        ":59:59")) {
        EXPECT_EQ(shown_hour_of(shown_at_strokes), change.hour_after) << shown_at_strokes;
      }
    }
  }
}

}  // namespace
}  // namespace rodev
