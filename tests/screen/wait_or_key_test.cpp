// The timed wait: ticks of the 18.2 Hz grid counted from the current tick, ended early by a
// key that goes down during the wait (not by one already buffered), the key left unread.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/time_units.h"
#include "screen/console.h"
#include "screen/console_bench.h"

namespace rodev {
namespace {

using testing::ConsoleBench;

// Moves virtual time on to `pit` without touching the console's keyboard.
void advance_to(ConsoleBench& bench, std::int64_t pit) {
  KeyBuffer unused;
  bench.sim.terminal.wait(WaitRequest{pit_to_ns(pit), false, {}}, unused);
  ASSERT_EQ(bench.sim.world.now_pit(), pit);
}

// The deadline passes through whole nanoseconds on its way to virtual time, so the simulated
// wait may end one pit unit (under a microsecond) after the grid boundary, never before it.
void expect_at_boundary(std::int64_t now_pit, std::int64_t boundary_pit) {
  EXPECT_GE(now_pit, boundary_pit);
  EXPECT_LE(now_pit, boundary_pit + 1);
}

struct TickCase {
  int seconds;
  std::int64_t start_pit;
  int ticks;  // grid boundaries after the start's own tick at which the wait ends
};

class WaitTicks : public ::testing::TestWithParam<TickCase> {};

// The wait ends on the n-th boundary of the grid, whatever the offset inside a tick.
TEST_P(WaitTicks, EndsOnTheGridBoundary) {
  const TickCase& c = GetParam();
  ConsoleBench bench;
  advance_to(bench, c.start_pit);
  bench.console.wait_or_key(c.seconds);
  const std::int64_t start_tick = c.start_pit / system_clock_tick_pit;
  expect_at_boundary(bench.sim.world.now_pit(), (start_tick + c.ticks) * system_clock_tick_pit);
}

INSTANTIATE_TEST_SUITE_P(Console, WaitTicks,
                         ::testing::Values(TickCase{1, 0, 18}, TickCase{1, 1, 18},
                                           TickCase{1, 30000, 18}, TickCase{1, 65535, 18},
                                           TickCase{1, 65536 * 7 + 12345, 18}, TickCase{3, 0, 55},
                                           TickCase{3, 40000, 55}, TickCase{2, 100, 36},
                                           TickCase{5, 0, 91}, TickCase{10, 5, 182}));

// One second lasts between 0.93 and 0.99 seconds, wherever in a tick it starts.
TEST(WaitOrKey, OneSecondLastsBetweenPointNineThreeAndPointNineNine) {
  for (std::int64_t offset = 0; offset < system_clock_tick_pit; offset += 4099) {
    ConsoleBench bench;
    advance_to(bench, 3 * system_clock_tick_pit + offset);
    const std::int64_t start = bench.sim.world.now_pit();
    bench.console.wait_or_key(1);
    const double seconds = static_cast<double>(bench.sim.world.now_pit() - start) / pit_hz;
    EXPECT_GE(seconds, 0.93) << "offset " << offset;
    EXPECT_LE(seconds, 0.99) << "offset " << offset;
  }
}

// A key going down ends the wait at that moment and stays to be read.
TEST(WaitOrKey, NewKeyEndsTheWaitAndStaysBuffered) {
  ConsoleBench bench;
  bench.sim.world.press_key_at(300000, "x");
  bench.console.wait_or_key(3);
  EXPECT_EQ(bench.sim.world.now_pit(), 300000);
  EXPECT_EQ(bench.console.poll_key(), "x");
  EXPECT_EQ(bench.console.poll_key(), "");
}

// A key already waiting does not shorten the wait; it is read afterwards, oldest first.
TEST(WaitOrKey, BufferedKeyDoesNotEndTheWait) {
  ConsoleBench bench;
  bench.console.keyboard().push_back("a");
  bench.sim.world.press_key_at(18 * system_clock_tick_pit + 10, "late");
  bench.console.wait_or_key(1);
  expect_at_boundary(bench.sim.world.now_pit(), 18 * system_clock_tick_pit);
  EXPECT_EQ(bench.console.poll_key(), "a");
  EXPECT_EQ(bench.console.poll_key(), "");
}

// A wait of 0 seconds lasts until a key, however long that takes.
TEST(WaitOrKey, ZeroSecondsWaitsForAKeyOnly) {
  ConsoleBench bench;
  const std::int64_t much_later = 1000 * system_clock_tick_pit;
  bench.sim.world.press_key_at(much_later, "k");
  bench.console.wait_or_key(0);
  EXPECT_EQ(bench.sim.world.now_pit(), much_later);
  EXPECT_EQ(bench.console.poll_key(), "k");
}

// A key event that puts nothing in the buffer (Shift alone) still ends the wait.
TEST(WaitOrKey, KeyWithoutTextEndsTheWait) {
  ConsoleBench bench;
  bench.sim.world.press_key_at(5000, "");
  bench.console.wait_or_key(1);
  EXPECT_EQ(bench.sim.world.now_pit(), 5000);
  EXPECT_EQ(bench.console.poll_key(), "");
}

// The cursor is hidden during a wait, also right after a line entry.
TEST(WaitOrKey, CursorHiddenWhileWaiting) {
  ConsoleBench bench;
  CursorShape seen = CursorShape::block;
  bench.sim.world.on_render = [&](const CellGrid& grid, std::int64_t) { seen = grid.cursor; };
  bench.type_ahead("a<enter>");
  bench.console.read_line();
  bench.console.wait_or_key(1);
  EXPECT_EQ(seen, CursorShape::hidden);
}

}  // namespace
}  // namespace rodev
