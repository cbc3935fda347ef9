#include <gtest/gtest.h>

#include "platform/sim/sim_platform.h"
#include "platform/tick_grid.h"
#include "platform/time_units.h"

namespace rodev {
namespace {

// A wait of n seconds counts 18 n + round(n / 5) grid ticks.
TEST(TickGrid, TicksForSeconds) {
  const int expected[] = {0, 18, 36, 55, 73, 91, 109, 127, 146};
  for (int n = 0; n < 9; ++n) EXPECT_EQ(wait_ticks_for_seconds(n), expected[n]) << n;
}

// A one-second wait lasts between 17 and 18 ticks (0.93 to 0.99 s) wherever it starts.
TEST(TickGrid, OneSecondWaitLastsBetweenSeventeenAndEighteenTicks) {
  const std::int64_t tick_ns = pit_to_ns(system_clock_tick_pit);
  for (std::int64_t start = 0; start < 3 * tick_ns; start += tick_ns / 7) {
    const std::int64_t length = tick_wait_deadline_ns(0, start, 18) - start;
    EXPECT_GE(length, pit_to_ns(17 * system_clock_tick_pit)) << start;
    EXPECT_LE(length, pit_to_ns(18 * system_clock_tick_pit) + 1) << start;
    EXPECT_GE(length, 930'000'000);
    EXPECT_LE(length, 990'000'000);
  }
}

// The simulated wait jumps to its deadline, stops at a key when asked, and ends the
// simulation when nothing could ever end it.
TEST(SimWorld, WaitEndsAtDeadlineKeyOrCondition) {
  SimWorld world(0);
  KeyBuffer keys;
  world.press_key_at(1000, "a");
  world.wait(WaitRequest{pit_to_ns(500), true, {}}, keys, nullptr);
  EXPECT_EQ(world.now_pit(), 500);
  EXPECT_TRUE(keys.empty());
  world.wait(WaitRequest{pit_to_ns(5000), true, {}}, keys, nullptr);
  EXPECT_EQ(world.now_pit(), 1000);
  ASSERT_EQ(keys.size(), 1u);
  world.press_key_at(2000, "b");
  // Without wake_on_key the key is gathered and the wait goes on to its deadline.
  world.wait(WaitRequest{pit_to_ns(3000), false, {}}, keys, nullptr);
  EXPECT_EQ(world.now_pit(), 3000);
  EXPECT_EQ(keys.size(), 2u);
  EXPECT_THROW(world.wait(WaitRequest{std::nullopt, true, {}}, keys, nullptr), SimulationEnded);
  world.end_at_pit(10'000);
  EXPECT_THROW(world.wait(WaitRequest{pit_to_ns(20'000), false, {}}, keys, nullptr),
               SimulationEnded);
}

// A counting player: sounds `frequency` for `ticks` player ticks, then stops.
struct CountingPlayer final : TickedPlayer {
  int ticks_left = 0;
  unsigned frequency = 0;
  bool running() const override { return ticks_left > 0; }
  unsigned advance_tick() override { return --ticks_left > 0 ? frequency : 0; }
  unsigned pass_tick() override {
    --ticks_left;
    return 0;
  }
};

// Player ticks fall every 2048 pit units from one tick after the start, and the tone changes
// are recorded with their times.
TEST(SimWorld, PlayerTicksAndToneChanges) {
  SimWorld world(0);
  CountingPlayer player;
  world.attach_player(player);
  player.ticks_left = 4;
  player.frequency = 440;
  world.start_player();
  KeyBuffer keys;
  world.wait(WaitRequest{std::nullopt, false, [&] { return !world.player_running(); }}, keys,
             nullptr);
  ASSERT_EQ(world.tone_changes().size(), 2u);
  EXPECT_EQ(world.tone_changes()[0].pit, 2048);
  EXPECT_EQ(world.tone_changes()[0].frequency_hz, 440u);
  EXPECT_EQ(world.tone_changes()[1].pit, 4 * 2048);
  EXPECT_EQ(world.tone_changes()[1].frequency_hz, 0u);
}

}  // namespace
}  // namespace rodev
