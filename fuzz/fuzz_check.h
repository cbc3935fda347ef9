// What a fuzz target does when something that must hold does not: say which rule broke, then
// abort, so libFuzzer keeps the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace rodev::fuzzing {

// Stops the run with `rule` on stderr unless `holds`.
inline void require(bool holds, const char* rule) {
  if (holds) return;
  std::fprintf(stderr, "fuzz rule broken: %s\n", rule);
  std::abort();
}

}  // namespace rodev::fuzzing
