#include "core/switches.h"

#include <gtest/gtest.h>

namespace rodev {
namespace {

// The switches are found anywhere in the capitalised command text, in either order.
TEST(Switches, FoundAnywhereInTheCommandText) {
  struct Case {
    std::vector<std::string> arguments;
    bool chimes_off;
    bool ticks_off;
  };
  const Case cases[] = {
      {{}, false, false},         {{"nc"}, true, false},      {{"/NC"}, true, false},
      {{"-NC"}, true, false},     {{"NCNT"}, true, true},     {{"nt", "Nc"}, true, true},
      {{"SYNC"}, true, false},    {{"N", "C"}, false, false}, {{"N"}, false, false},
      {{"  --xnt"}, false, true}, {{"hello"}, false, false},  {{"cn", "tn"}, false, false},
  };
  for (const Case& c : cases) {
    ClockState state;
    read_switches(command_text_from_arguments(c.arguments), state);
    const std::string shown = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(state.chimes_off, c.chimes_off) << shown;
    EXPECT_EQ(state.ticks_off, c.ticks_off) << shown;
  }
}

// The command text drops leading blanks and capitalises a to z only.
TEST(Switches, CommandTextIsCapitalisedWithoutLeadingBlanks) {
  EXPECT_EQ(command_text_from_arguments({"  nc", "x\xe9y"}), "NC X\xe9Y");
  EXPECT_EQ(command_text_from_arguments({}), "");
}

}  // namespace
}  // namespace rodev
