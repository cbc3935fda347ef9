/*
 * Keeps one virtual time that only waits move. Each pass of a wait tests its ending conditions,
 * picks the nearest event and lets advance_to move the time, run the player tick and hand over due
 * keys, then tests again. Tones and bells are logged with the time at which they sound. Setting
 * the clock shifts the wall offset alone, so monotonic deadlines stay put.
 */
#include "platform/sim/sim_platform.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/clock_texts.h"
#include "platform/time_units.h"

namespace rodev {

SimWorld::SimWorld(std::int64_t start_realtime_ns) : start_realtime_ns_(start_realtime_ns) {}

// Rounded up, so that the instant of a grid boundary equals the deadline made from it.
std::int64_t SimWorld::monotonic_ns() const {
  // The product passes 64 bits after about two hours of virtual time, hence the wider type. Unit 1
  // is 838.1 ns and reads as 839.
  const wide_int scaled = static_cast<wide_int>(now_pit_) * nanoseconds_per_second;
  return static_cast<std::int64_t>((scaled + pit_hz - 1) / pit_hz);
}

std::int64_t SimWorld::realtime_ns() const {
  return start_realtime_ns_ + monotonic_ns() + wall_offset_ns_;
}

void SimWorld::press_key_at(std::int64_t pit, std::string key) {
  scripted_keys_.emplace(std::max(pit, now_pit_), std::move(key));
}

void SimWorld::type_at(std::int64_t pit, const std::string& text, std::int64_t spacing_pit) {
  for (char c : text) {
    press_key_at(pit, std::string(1, c));
    pit += spacing_pit;
  }
}

void SimWorld::start_player() {
  if (player_ticking_) return;
  player_ticking_ = true;
  next_player_tick_pit_ = now_pit_ + player_tick_pit;
}

void SimWorld::silence_player() {
  player_ticking_ = false;
  if (frequency_hz_ != 0) {
    frequency_hz_ = 0;
    tone_changes_.push_back({now_pit_, 0});
  }
}

// Runs the player tick due at next_player_tick_pit_, now; what it sounds is recorded now.
void SimWorld::run_player_tick(bool heard) {
  const unsigned frequency = heard ? player_->advance_tick() : player_->pass_tick();
  const BellCue bell = player_->started_bell();
  if (bell != BellCue::none) bell_starts_.push_back({now_pit_, bell});
  if (frequency != frequency_hz_) {
    frequency_hz_ = frequency;
    tone_changes_.push_back({now_pit_, frequency});
  }
  // Counts from the due time, not from now, so ticks caught up late stay on the player's grid.
  next_player_tick_pit_ += player_tick_pit;
  if (!player_->running()) player_ticking_ = false;
}

// The end of a freeze: the ticks due meanwhile run at once, those too late unheard.
void SimWorld::thaw() {
  now_pit_ = freeze_pit_ + freeze_length_pit_;
  // Without this the next advance would find the freeze still due and thaw again, setting the time
  // back.
  freeze_pit_ = INT64_MAX;
  const std::int64_t late_limit_pit = ns_to_pit(late_tick_limit_ns);
  while (player_ticking_ && player_ != nullptr && next_player_tick_pit_ <= now_pit_) {
    run_player_tick(now_pit_ - next_player_tick_pit_ <= late_limit_pit);
  }
}

// Moves virtual time to `pit`, running the player ticks and delivering the keys on the way.
void SimWorld::advance_to(std::int64_t pit, KeyBuffer& keys, bool& key_arrived) {
  // A target at or past the freeze is replaced by the freeze's end, so keys that fell due during
  // it arrive together below, after the ticks.
  if (pit >= freeze_pit_) {
    thaw();
    pit = now_pit_;
  } else {
    now_pit_ = pit;
    // Equality is enough because wait picks no time beyond the next due tick while the player
    // runs.
    if (player_ticking_ && next_player_tick_pit_ == pit && player_ != nullptr)
      run_player_tick(true);
  }
  while (!scripted_keys_.empty() && scripted_keys_.begin()->first <= pit) {
    keys.push_back(scripted_keys_.begin()->second);
    scripted_keys_.erase(scripted_keys_.begin());
    key_arrived = true;
  }
}

void SimWorld::wait(const WaitRequest& request, KeyBuffer& keys, const CellGrid* screen) {
  if (screen != nullptr && on_render) on_render(*screen, now_pit_);
  std::int64_t deadline_pit = INT64_MAX;
  if (request.deadline_ns) {
    // The first pit unit whose instant (nanoseconds rounded up, as monotonic_ns gives them)
    // is not before the deadline; a deadline made from a grid boundary falls on that boundary.
    const wide_int before = static_cast<wide_int>(*request.deadline_ns - 1) * pit_hz;
    // A deadline of 839 ns gives 838 * 1193180 / 10^9 = 0, plus 1: unit 1, which reads as 839. One
    // of 840 ns gives unit 2. Zero and below are split off because the division truncates toward
    // zero and would give unit 1.
    deadline_pit = *request.deadline_ns <= 0
                       ? 0
                       : static_cast<std::int64_t>(before / nanoseconds_per_second) + 1;
  }
  for (;;) {
    // Fires once, and only in a wait that reads keys. It comes before the condition, so a due quit
    // wins over a wait already satisfied.
    if (request.wake_on_key && now_pit_ >= quit_pit_) {
      quit_pit_ = INT64_MAX;
      throw QuitRequested{};
    }
    if (request.condition && request.condition()) return;
    if (now_pit_ >= deadline_pit) return;
    // Asked on every pass without queued keys, before the next event is chosen, so a key queued
    // here still counts for this jump.
    if (scripted_keys_.empty() && on_idle) on_idle(*this);
    std::int64_t next = deadline_pit;
    if (request.wake_on_key) next = std::min(next, quit_pit_);
    if (!scripted_keys_.empty()) next = std::min(next, scripted_keys_.begin()->first);
    if (player_ticking_) next = std::min(next, next_player_tick_pit_);
    next = std::min(next, freeze_pit_);
    if (next == INT64_MAX) throw SimulationEnded{"a wait that nothing can end"};
    // Strictly later: an event exactly at the end still runs.
    if (next > end_pit_) {
      now_pit_ = std::max(now_pit_, end_pit_);
      throw SimulationEnded{"the end of the simulated time"};
    }
    bool key_arrived = false;
    advance_to(std::max(next, now_pit_), keys, key_arrived);
    // A wait that ignores keys still collects them in the buffer and goes on to its own end.
    if (key_arrived && request.wake_on_key) return;
  }
}

ClockReading SimClock::read() {
  return clock_reading_at(world_.realtime_ns());
}

bool SimClock::set_time(int hours, int minutes, int seconds, int hundredths) {
  const std::int64_t now = world_.realtime_ns();
  const auto wanted = with_local_time(now, hours, minutes, seconds, hundredths);
  if (!wanted) return false;
  world_.step_wall_clock(*wanted - now);
  return true;
}

bool SimClock::set_date(int year, int month, int day) {
  const std::int64_t now = world_.realtime_ns();
  const auto wanted = with_local_date(now, year, month, day);
  if (!wanted) return false;
  world_.step_wall_clock(*wanted - now);
  return true;
}

bool SimClock::set_date_and_time(int year, int month, int day, int hours, int minutes, int seconds,
                                 int hundredths) {
  const auto wanted = local_date_and_time(year, month, day, hours, minutes, seconds, hundredths);
  if (!wanted) return false;
  world_.step_wall_clock(*wanted - world_.realtime_ns());
  return true;
}

float SimRandom::next() {
  if (!scripted.empty()) {
    const float value = scripted.front();
    scripted.pop_front();
    return value;
  }
  // A small fixed generator: 24 bits give binary32 values in [0, 1) exactly.
  state_ = state_ * 1664525u + 1013904223u;
  // The first draw takes the state from 12345 to 87628868 (modulo 2^32); shifted, that is 342300,
  // or about 0.0204.
  return static_cast<float>(state_ >> 8) * 0x1.0p-24f;
}

Result<Done> SimShell::run_interactive_shell() {
  ++runs;
  if (fail) return Failure{"cannot start the shell"};
  if (while_running) while_running();
  return Done{};
}

std::int64_t local_instant_ns(int year, int month, int day, int hours, int minutes, int seconds,
                              int milliseconds) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hours;
  parts.tm_min = minutes;
  parts.tm_sec = seconds;
  // Negative lets mktime decide whether daylight saving applies on that date; 0 would read summer
  // times as standard time.
  parts.tm_isdst = -1;
  const std::time_t t = std::mktime(&parts);
  return static_cast<std::int64_t>(t) * nanoseconds_per_second +
         std::int64_t{milliseconds} * nanoseconds_per_millisecond;
}

std::int64_t seconds_to_pit(double seconds) {
  return static_cast<std::int64_t>(std::floor(seconds * static_cast<double>(pit_hz)));
}

}  // namespace rodev
