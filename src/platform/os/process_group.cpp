#include "platform/os/process_group.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/os/owned_fd.h"

namespace rodev {
namespace {

struct ProcessIds {
  char state = '?';
  pid_t parent = 0;
  pid_t group = 0;
  pid_t session = 0;
};

// The state, parent, group and session of `pid` from /proc/<pid>/stat.
std::optional<ProcessIds> process_ids(pid_t pid) {
  char path[32];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  const OwnedFd fd(::open(path, O_RDONLY | O_CLOEXEC));
  if (!fd) return std::nullopt;
  char text[512];
  const ssize_t got = ::read(fd.get(), text, sizeof text - 1);
  if (got <= 0) return std::nullopt;
  text[got] = '\0';
  // The command name stands in parentheses and may hold anything; the fields follow the last.
  const char* rest = std::strrchr(text, ')');
  ProcessIds ids;
  int parent = 0, group = 0, session = 0;
  if (rest == nullptr ||
      std::sscanf(rest + 1, " %c %d %d %d", &ids.state, &parent, &group, &session) != 4) {
    return std::nullopt;
  }
  ids.parent = parent;
  ids.group = group;
  ids.session = session;
  return ids;
}

// Whether the member `ids` of a group has its parent in another group of its session.
bool tied_to_its_session(const ProcessIds& ids) {
  const std::optional<ProcessIds> parent = process_ids(ids.parent);
  return parent && parent->group != ids.group && parent->session == ids.session;
}

}  // namespace

bool process_group_orphaned(pid_t group) {
  DIR* folder = ::opendir("/proc");
  if (folder == nullptr) return false;
  bool orphaned = true;
  bool member_seen = false;
  while (const dirent* entry = ::readdir(folder)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0') continue;
    const std::optional<ProcessIds> ids = process_ids(static_cast<pid_t>(pid));
    // A member that has ended holds nothing up.
    if (!ids || ids->group != group || ids->state == 'Z') continue;
    member_seen = true;
    if (tied_to_its_session(*ids)) {
      orphaned = false;
      break;
    }
  }
  ::closedir(folder);
  return orphaned && member_seen;
}

}  // namespace rodev
