// Keeps the process's local time zone the system's while the clock runs. The C library reads
// the zone once and keeps it, so a laptop that travels, or a zone changed in the system's
// settings, would leave the clock on the old zone until it was started again. Looking again
// (tzset) costs, with TZ unset, one stat of /etc/localtime, and a read only when the file is
// another one or was rewritten; with TZ set it costs nothing, as the zone TZ names is the
// process's own choice and stays as it was read.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace rodev {

// The shortest spacing of two looks: the clock reads the time once a poll (about a second)
// and a repaint adds a reading right before the poll's; one look serves both.
inline constexpr std::int64_t zone_look_spacing_ns = 500'000'000;

class ZoneFollower {
 public:
  // `look` looks at the zone again; the C library's tzset unless a test gives another.
  explicit ZoneFollower(std::function<void()> look = nullptr);

  // Looks at the zone again, unless the last look was less than zone_look_spacing_ns before
  // the monotonic instant `now_ns`.
  void follow(std::int64_t now_ns);

 private:
  std::function<void()> look_;
  std::optional<std::int64_t> last_look_ns_;
};

}  // namespace rodev
