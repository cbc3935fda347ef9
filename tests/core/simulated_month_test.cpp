// Thirty virtual days of the whole program on the simulated platform, with every sound on.
//
// The run starts on 28 December 2027 at 10:00 (UTC). Thirty consecutive days cannot hold both
// a year end and a 29 February, so the user, who sets the alarm on 1 January through menu
// command 4, also moves the date on that morning to 25 February 2028 through menu command 3:
// the month then crosses the year end (night 4), the leap day (night 8) and the end of
// February (night 9), all on thirty days of virtual time and through the menu as a user would.
//
// The alarm is set only after the fourth midnight: the alarm puts its message into the screen
// message every day, so the midnight notice could not grow to 57 characters with an alarm
// armed. Its 40-character message is the longest that still takes the notice, so every later
// midnight shows 59 characters.
//
// Everything is checked from what the simulated screen showed at each wait and what the
// simulated tone generator sounded, read back as a listener would name the sounds.
#include <gtest/gtest.h>
#include <malloc.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "almanac/almanac_tables.h"
#include "core/program.h"
#include "core/start_up.h"
#include "face_reading.h"
#include "platform/sim/sim_platform.h"
#include "platform/time_units.h"
#include "screen/clock_face.h"
#include "screen/console.h"
#include "sound/tune_player.h"
#include "support/time_zone_guard.h"
#include "tone_events.h"

namespace rodev {
namespace {

using namespace rodev::testing;

// Counts its draws; alternates between two values that pick quotations 21 and 121.
class CountingRandom final : public RandomSource {
 public:
  void seed(float) override {}
  float next() override { return ++draws % 2 == 1 ? 0.10f : 0.60f; }
  int draws = 0;
};

// The program on the simulated platform, with a random source that counts its draws.
struct MonthRun {
  explicit MonthRun(std::int64_t start_ns)
      : sim(start_ns),
        platform{sim.clock, sim.terminal, sim.audio, sim.shell, random},
        console(sim.terminal),
        sound(sim.terminal, sim.audio, console.keyboard()),
        program{platform, console, sound, load_almanac_tables()} {}
  SimPlatform sim;
  CountingRandom random;
  Platform platform;
  Console console;
  TunePlayer sound;
  Program program;
};

constexpr double hour_s = 3600, day_s = 86400;
const std::string alarm_message = "Half past seven, the kettle is on: rise!";

// A key to open the menu, then the answers, typed at their moments after `at`.
void open_menu_and_type(SimWorld& world, double at, const std::vector<std::string>& answers) {
  world.press_key_at(seconds_to_pit(at), "m");
  double when = at + 0.5;
  for (const std::string& answer : answers) {
    world.type_at(seconds_to_pit(when), answer);
    when += 0.5;
  }
}

// What one date looked like at its first face (the message: at the end of its midnight minute).
struct DayRecord {
  std::string date_box;
  int day_of_year = -1;
  int message_length = -1;  // -1: the quotation box was shown
};

// Everything the month's checks count, gathered while the program runs.
struct MonthLog {
  // Sounds.
  int ticks = 0, short_tick_gaps = 0, unexplained_tick_gaps = 0;
  std::int64_t last_tick_pit = -1;
  bool other_since_tick = false;
  int minute_beeps = 0, chimes[5] = {}, misplaced_rollovers = 0, wrong_rollover_sound = 0;
  std::int64_t last_rollover_minute = -1;
  int sequence_breaks_at_menu = 0, sequence_breaks_elsewhere = 0, repeated_minutes = 0;
  int hour_hand_overs = 0;  // hour chimes, each followed by a new almanac
  int expected_strokes = -1, stroke_groups = 0, stroke_mismatches = 0;
  int midnight_strokes_of_12 = 0, noon_strokes_of_12 = 0;
  int alarm_tunes = 0, alarm_tunes_wrong = 0;
  // Screen.
  int face_renders = 0, scheme_switches = 0, scheme_mismatches = 0, last_border = -1;
  bool menu_since_rollover = false;
  bool was_face = false;
  int menu_visits = 0;
  std::vector<DayRecord> days;
  bool was_blinking = false;
  int alarms_seen = 0, alarms_seen_wrong = 0;
  std::int64_t last_checked_hour = -1;
  int renewals_checked = 0, almanac_stale = 0, quotation_stale = 0, panel_wrong = 0;
  int last_draws = -1;
  float last_quote = 0;
  std::vector<std::size_t> noon_heap_bytes;
  std::vector<std::string> failures;  // the first few, for the report

  void fail(std::string what) {
    if (failures.size() < 20) failures.push_back(std::move(what));
  }
};

// Reads what the month's program shows and sounds, at every wait.
class MonthWatcher {
 public:
  explicit MonthWatcher(MonthRun& run)
      : run_(run), events_([this](const SoundEvent& event) { on_sound(event); }) {
    log.days.reserve(40);
    log.noon_heap_bytes.reserve(40);
    log.failures.reserve(20);
    run_.sim.world.on_render = [this](const CellGrid& grid, std::int64_t) { look(grid); };
  }
  void finish() { events_.finish(); }
  MonthLog log;

 private:
  void look(const CellGrid& grid) {
    events_.drain(run_.sim.world);
    recent_[next_recent_++ % recent_.size()] = {run_.sim.world.now_pit(), shown_hour(grid)};
    const bool face = shows_face(grid);
    if (!face) {
      if (log.was_face) ++log.menu_visits;
      log.menu_since_rollover = true;
      log.other_since_tick = true;
    } else {
      look_at_face(grid);
    }
    log.was_face = face;
  }

  void look_at_face(const CellGrid& grid) {
    ++log.face_renders;
    check_scheme(grid);
    const auto message = message_box(grid);
    check_alarm(message);
    const std::string date = date_box(grid);
    const int message_length = message ? static_cast<int>(message->text.size()) : -1;
    if (!date.empty() && (log.days.empty() || log.days.back().date_box != date)) {
      log.days.push_back({date, number_after(grid, 10, "Day of year:"), message_length});
    } else if (!date.empty() && time_box(grid).starts_with("12:00:") &&
               time_box(grid).ends_with("am")) {
      // The new date shows from 12:00:00 am on; the midnight notice joins the message after
      // the strokes: the message of a day is the one its midnight minute ends with.
      log.days.back().message_length = message_length;
    }
    if (shown_minutes_and_seconds(grid).substr(0, 2) == "01") check_hourly_renewal(grid);
  }

  // The title box and the almanac frame must be in the scheme that the border shows.
  void check_scheme(const CellGrid& grid) {
    if (log.last_border >= 0 && grid.border != log.last_border) ++log.scheme_switches;
    log.last_border = grid.border;
    const int panel = grid.at(1, 30).background;
    const int frame = grid.at(6, 20).background;
    const bool scheme_1 = grid.border == 1 && panel == 12 && frame == 11;
    const bool scheme_2 = grid.border == 4 && panel == 1 && frame == 10;
    if (!scheme_1 && !scheme_2) ++log.scheme_mismatches;
  }

  void check_alarm(const std::optional<MessageBox>& message) {
    const bool blinking = message && message->blinking;
    if (blinking && !log.was_blinking) {
      ++log.alarms_seen;
      const ClockReading reading = run_.program.platform.clock.read();
      if (reading.time_text != "07:30:35" || message->text != alarm_message) {
        ++log.alarms_seen_wrong;
        log.fail("alarm shown at " + reading.date_text + " " + reading.time_text);
      }
    }
    log.was_blinking = blinking;
  }

  // At minute 01 of each hour the almanac is that of the hour and a new quotation was drawn.
  void check_hourly_renewal(const CellGrid& grid) {
    const std::int64_t hour = run_.sim.world.realtime_ns() / 3'600'000'000'000;
    if (hour == log.last_checked_hour) return;
    const ClockReading reading = run_.program.platform.clock.read();
    check_almanac_renewed(grid, reading);
    if (log.last_draws >= 0 && hour == log.last_checked_hour + 1) check_quotation_renewed(reading);
    hand_overs_at_last_check_ = log.hour_hand_overs;
    log.last_draws = run_.random.draws;
    log.last_quote = run_.program.state.quote_index;
    log.last_checked_hour = hour;
    ++log.renewals_checked;
    if (reading.time_text.substr(0, 2) == "12") log.noon_heap_bytes.push_back(mallinfo2().uordblks);
  }

  // The program's almanac and the panel's moon age are those of this hour's reading.
  void check_almanac_renewed(const CellGrid& grid, const ClockReading& reading) {
    Almanac expected;
    compute_almanac(expected, run_.program.tables, reading.date_text,
                    reading.time_text.substr(0, 2) + ":00:00");
    const Almanac& shown = run_.program.almanac;
    if (shown.moon_age != expected.moon_age || shown.day_of_year != expected.day_of_year) {
      ++log.almanac_stale;
      log.fail("almanac not renewed by " + reading.date_text + " " + reading.time_text);
    }
    const AlmanacPanelLine age = almanac_panel_lines(expected, run_.program.tables)[4];
    const std::string age_line =
        std::string(age.label) + format_number(*age.number) + std::string(age.text);
    if (text_at(grid, 13, 25, static_cast<int>(age_line.size())) != age_line) ++log.panel_wrong;
  }

  // One draw per hand-over of a full hour (two when the hour was handed over twice); the
  // draws alternate between two quotations.
  void check_quotation_renewed(const ClockReading& reading) {
    const int hand_overs = log.hour_hand_overs - hand_overs_at_last_check_;
    const bool flipped = run_.program.state.quote_index != log.last_quote;
    if (hand_overs < 1 || run_.random.draws != log.last_draws + hand_overs ||
        flipped != (hand_overs % 2 == 1)) {
      ++log.quotation_stale;
      log.fail("no new quotation by " + reading.date_text + " " + reading.time_text);
    }
  }

  void on_sound(const SoundEvent& event) {
    switch (event.kind) {
      case SoundKind::tick: return on_tick(event);
      case SoundKind::minute_beep: return on_rollover(event, ChimeKind::unknown);
      case SoundKind::chime: return on_rollover(event, event.chime);
      case SoundKind::hour_strokes: return on_strokes(event);
      case SoundKind::alarm_tune: return on_alarm_tune(event);
      case SoundKind::other: log.other_since_tick = true; return;
    }
  }

  // A tick follows every one-second wait: about a second after the last, unless something
  // else (a rollover, a tune, the menu) came between.
  void on_tick(const SoundEvent& event) {
    ++log.ticks;
    if (log.last_tick_pit >= 0) {
      const std::int64_t gap = event.first.pit - log.last_tick_pit;
      if (gap < seconds_to_pit(0.9)) ++log.short_tick_gaps;
      if (gap > seconds_to_pit(1.1) && !log.other_since_tick) ++log.unexplained_tick_gaps;
    }
    log.last_tick_pit = event.first.pit;
    log.other_since_tick = false;
  }

  // The beep or chime that ends a minute, checked against the minute it belongs to.
  void on_rollover(const SoundEvent& event, ChimeKind chime) {
    log.other_since_tick = true;
    const RolloverReading reading = rollover_reading(event);
    const LocalReading& turned = reading.turned;
    // The wait's deadline is rounded up to whole pit units, hence the slack of two.
    if (turned.second() > 2 || reading.start_delay_pit > player_tick_pit + 2)
      ++log.misplaced_rollovers;
    if (chime != chime_for_minute(turned.minute())) {
      ++log.wrong_rollover_sound;
      log.fail("wrong sound at minute " + std::to_string(turned.hour()) + ":" +
               std::to_string(turned.minute()));
    }
    if (chime == ChimeKind::unknown)
      ++log.minute_beeps;
    else
      ++log.chimes[static_cast<int>(chime)];
    count_in_sequence(turned.epoch_second / 60);
    last_read_before_turn_ = reading.before_turn;
    // The strokes count the hour the time box showed as the chime began.
    if (chime == ChimeKind::hour) {
      ++log.hour_hand_overs;
      log.expected_strokes = hour_shown_at(event.first.pit);
      hour_read_ = turned.hour();
    }
  }

  // Minutes follow each other; a minute comes twice only after a reading in its second 59.
  void count_in_sequence(std::int64_t minute) {
    if (log.last_rollover_minute >= 0 && minute != log.last_rollover_minute + 1) {
      if (minute == log.last_rollover_minute && last_read_before_turn_)
        ++log.repeated_minutes;
      else if (log.menu_since_rollover)
        ++log.sequence_breaks_at_menu;
      else
        ++log.sequence_breaks_elsewhere;
    }
    log.last_rollover_minute = minute;
    log.menu_since_rollover = false;
  }

  void on_strokes(const SoundEvent& event) {
    log.other_since_tick = true;
    ++log.stroke_groups;
    if (event.notes != log.expected_strokes) {
      ++log.stroke_mismatches;
      log.fail("strokes " + std::to_string(event.notes) + " for hour shown " +
               std::to_string(log.expected_strokes));
    }
    if (event.notes == 12 && hour_read_ == 0) ++log.midnight_strokes_of_12;
    if (event.notes == 12 && hour_read_ == 12) ++log.noon_strokes_of_12;
    log.expected_strokes = -1;
  }

  // Eight notes, a third note apart (a chime has played before), at 07:30:35.
  void on_alarm_tune(const SoundEvent& event) {
    log.other_since_tick = true;
    ++log.alarm_tunes;
    const LocalReading at = read_local(event.first.wall_ns);
    const std::int64_t spacing = event.second_pit - event.first.pit;
    const std::int64_t third_note = seconds_to_pit(0.6814);
    const bool timed = at.hour() == 7 && at.minute() == 30 && at.second() == 35;
    if (!timed || event.notes != 8 || spacing < third_note - seconds_to_pit(0.003) ||
        spacing > third_note + seconds_to_pit(0.003)) {
      ++log.alarm_tunes_wrong;
    }
  }

  // The hour in the time box at the last render at or before `pit`.
  int hour_shown_at(std::int64_t pit) const {
    const ShownHour* best = nullptr;
    for (const ShownHour& shown : recent_) {
      if (shown.pit <= pit && (best == nullptr || shown.pit > best->pit)) best = &shown;
    }
    return best != nullptr ? best->hour : -1;
  }

  struct ShownHour {
    std::int64_t pit = -1;
    int hour = 0;
  };
  MonthRun& run_;
  SoundEvents events_;
  std::array<ShownHour, 8> recent_{};
  std::size_t next_recent_ = 0;
  int hour_read_ = -1;
  bool last_read_before_turn_ = false;
  int hand_overs_at_last_check_ = 0;
};

// "Mon d yyyy" and the day of the year of each calendar day from `first`, `count` days.
void add_days(std::vector<DayRecord>& days, int year, int month, int day, int count) {
  static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int i = 0; i < count; ++i) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day + i;
    t.tm_hour = 12;
    std::mktime(&t);
    days.push_back({std::string(names[t.tm_mon]) + " " + std::to_string(t.tm_mday) + " " +
                        std::to_string(t.tm_year + 1900),
                    t.tm_yday + 1, -1});
  }
}

constexpr int run_minutes = 30 * 24 * 60;
constexpr int run_hours = 30 * 24;

// The calendar (year end, the jump to 25 February, leap day, end of February) and the screen
// message at each date's first face.
void expect_days(const MonthLog& log) {
  std::vector<DayRecord> calendar;
  add_days(calendar, 2027, 12, 28, 5);
  add_days(calendar, 2028, 2, 25, 27);
  ASSERT_EQ(log.days.size(), calendar.size());
  // The midnight notice grows by 19 characters until the message is over 40 characters long;
  // from the alarm on, the 40-character alarm message takes it every night.
  const std::vector<int> message_lengths = {-1, 19, 38, 57, 57, 40};
  for (std::size_t i = 0; i < calendar.size(); ++i) {
    EXPECT_EQ(log.days[i].date_box, calendar[i].date_box) << i;
    EXPECT_EQ(log.days[i].day_of_year, calendar[i].day_of_year) << calendar[i].date_box;
    const int length = i < message_lengths.size() ? message_lengths[i] : 59;
    EXPECT_EQ(log.days[i].message_length, length) << calendar[i].date_box;
  }
}

// Every minute the clock polled through ended in its sound, in sequence but for the jump.
void expect_rollovers(const MonthLog& log) {
  EXPECT_EQ(log.sequence_breaks_elsewhere, 0);
  EXPECT_EQ(log.sequence_breaks_at_menu, 1);
  EXPECT_EQ(log.misplaced_rollovers, 0);
  EXPECT_EQ(log.wrong_rollover_sound, 0);
  EXPECT_EQ(log.chimes[static_cast<int>(ChimeKind::unknown)], 0);
  int sounds = log.minute_beeps;
  for (int kind = 1; kind <= 4; ++kind) {
    EXPECT_GE(log.chimes[kind], run_hours) << kind;
    sounds += log.chimes[kind];
  }
  EXPECT_GE(log.minute_beeps, run_hours * 56);
  EXPECT_EQ(sounds, run_minutes + log.repeated_minutes);
  EXPECT_EQ(log.stroke_groups, log.hour_hand_overs);
  EXPECT_EQ(log.stroke_mismatches, 0);
  EXPECT_EQ(log.midnight_strokes_of_12, 30);
  EXPECT_EQ(log.noon_strokes_of_12, 30);
}

// The alarm: 1 January and every day from 26 February on (25 February began at 08:20).
void expect_alarms(const MonthLog& log) {
  EXPECT_EQ(log.alarms_seen, 1 + 26);
  EXPECT_EQ(log.alarms_seen_wrong, 0);
  EXPECT_EQ(log.alarm_tunes, 1 + 26);
  EXPECT_EQ(log.alarm_tunes_wrong, 0);
}

// Live heap at each noon: flat from day 2 to day 30 (texts reach their lengths and the typed
// keys are consumed by day 5; from day 6 on not a byte changes).
void expect_flat_memory(const MonthLog& log) {
  ASSERT_EQ(log.noon_heap_bytes.size(), 30u);
  const std::size_t day_2 = log.noon_heap_bytes[1];
  const std::size_t day_30 = log.noon_heap_bytes[29];
  std::printf("heap in use at noon: day 2 %zu bytes, day 30 %zu bytes\n", day_2, day_30);
  EXPECT_LE(day_30, day_2 + 256);
  for (std::size_t day = 6; day <= 30; ++day) {
    EXPECT_EQ(log.noon_heap_bytes[day - 1], log.noon_heap_bytes[5]) << "day " << day;
  }
}

TEST(SimulatedMonth, ThirtyDaysOfChimesAlarmsNoticesAndRepaints) {
  TimeZoneGuard zone("UTC");
  MonthRun run(local_instant_ns(2027, 12, 28, 10, 0, 0));
  SimWorld& world = run.sim.world;
  // 1 January 2028, 06:05:10 and 08:20:10: the alarm, then the date moved on.
  open_menu_and_type(world, 3 * day_s + 20 * hour_s + 5 * 60 + 10,
                     {"4\r", "7:30\r", alarm_message + "\r"});
  open_menu_and_type(world, 3 * day_s + 22 * hour_s + 20 * 60 + 10, {"3\r", "\r", "02/25/2028\r"});
  world.end_at_pit(seconds_to_pit(30 * day_s + 45));
  MonthWatcher watcher(run);
  const std::clock_t cpu_start = std::clock();
  EXPECT_THROW(start_up(run.program, ""), SimulationEnded);
  watcher.finish();
  const double cpu_seconds = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
  RecordProperty("cpu_seconds", std::to_string(cpu_seconds));
  const MonthLog& log = watcher.log;
  std::printf("thirty simulated days: %.2f s of CPU, %d minutes handed over twice, %d ticks\n",
              cpu_seconds, log.repeated_minutes, log.ticks);
  for (const std::string& failure : log.failures) ADD_FAILURE() << failure;

  expect_days(log);
  EXPECT_EQ(log.menu_visits, 2);
  expect_rollovers(log);
  // A tick after each second's wait, never two within a second, none missing unexplained.
  EXPECT_GT(log.ticks, 30 * 80000);
  EXPECT_EQ(log.short_tick_gaps, 0);
  EXPECT_EQ(log.unexplained_tick_gaps, 0);
  expect_alarms(log);
  // Every repaint switched the scheme: one per rollover, one per alarm, one per menu visit.
  EXPECT_EQ(log.scheme_mismatches, 0);
  EXPECT_EQ(log.scheme_switches,
            run_minutes + log.repeated_minutes + log.alarms_seen + log.menu_visits);
  // The almanac and the quotation were renewed every hour.
  EXPECT_GE(log.renewals_checked, run_hours - 1);
  EXPECT_EQ(log.almanac_stale, 0);
  EXPECT_EQ(log.panel_wrong, 0);
  EXPECT_EQ(log.quotation_stale, 0);
  expect_flat_memory(log);
}

}  // namespace
}  // namespace rodev
