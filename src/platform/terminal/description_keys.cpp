// Reading the description's keys from the library: each key code it binds, with its name and
// the bytes bound to it.
#include "platform/terminal/description_keys.h"

#include <cstdlib>
#include <string_view>

#include "platform/keys/described_keys.h"
#include "platform/terminal/terminfo.h"

namespace rodev {
namespace {

// The library numbers the keys of the standard capabilities up to KEY_MAX and those of the
// description's own ("kLFT5", "kb1") from there on, one for each of its key strings.
constexpr int last_code = KEY_MAX + 1024;

}  // namespace

DescriptionKeys DescriptionKeys::of_current_screen() {
  DescriptionKeys keys;
  for (int code = KEY_MIN; code <= last_code; ++code) {
    // A key can be bound to several strings; the first one tells it.
    char* bound = keybound(code, 0);
    if (bound == nullptr) continue;
    const char* name = keyname(code);
    keys.decided_[code] = decode_described_key(name != nullptr ? name : "", bound);
    std::free(bound);
  }
  return keys;
}

KeyDecision DescriptionKeys::at(int code) const {
  if (const auto found = decided_.find(code); found != decided_.end()) return found->second;
  // Codes bound to no string: the library's own events (KEY_RESIZE).
  const char* name = keyname(code);
  return decode_key_name(name != nullptr ? name : "");
}

}  // namespace rodev
