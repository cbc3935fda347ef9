/*
 * Runs the look callback at most once per spacing, judged by the caller's `now_ns`; the first call
 * always looks.
 */
#include "platform/os/zone_follower.h"

#include <ctime>
#include <utility>

namespace rodev {

ZoneFollower::ZoneFollower(std::function<void()> look)
    : look_(look ? std::move(look) : std::function<void()>([] { tzset(); })) {}

void ZoneFollower::follow(std::int64_t now_ns) {
  if (last_look_ns_ && now_ns - *last_look_ns_ < zone_look_spacing_ns) return;
  last_look_ns_ = now_ns;
  look_();
}

}  // namespace rodev
