/*
 * Opens libpulse at run time and looks up by name each function the sound server device calls,
 * filling one table of pointers. The outcome, table or null, is settled once and kept for the life
 * of the process. open_pulse_device turns null into a Failure before it makes any call through the
 * table.
 */
#include "platform/audio/pulse/pulse_library.h"

#include <dlfcn.h>

#include <mutex>

namespace rodev {
namespace {

// Pairs an exported name with the table slot that takes its address. The slot's type is lost in
// the cast to void**, so the compiler cannot notice a name paired with the wrong slot.
struct Symbol {
  const char* name;
  void** address;
};

// Null unless every function was found.
const PulseLibrary* load() {
  static PulseLibrary lib;
  // RTLD_NOW makes unresolved functions fail here, not at a later call in the middle of a sound.
  void* handle = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  // clang-format off
  const Symbol symbols[] = {
      {"pa_context_connect", reinterpret_cast<void**>(&lib.context_connect)},
      {"pa_context_disconnect", reinterpret_cast<void**>(&lib.context_disconnect)},
      {"pa_context_get_state", reinterpret_cast<void**>(&lib.context_get_state)},
      {"pa_context_is_pending", reinterpret_cast<void**>(&lib.context_is_pending)},
      {"pa_context_new_with_proplist", reinterpret_cast<void**>(&lib.context_new_with_proplist)},
      {"pa_context_unref", reinterpret_cast<void**>(&lib.context_unref)},
      {"pa_operation_get_state", reinterpret_cast<void**>(&lib.operation_get_state)},
      {"pa_operation_unref", reinterpret_cast<void**>(&lib.operation_unref)},
      {"pa_proplist_free", reinterpret_cast<void**>(&lib.proplist_free)},
      {"pa_proplist_new", reinterpret_cast<void**>(&lib.proplist_new)},
      {"pa_proplist_sets", reinterpret_cast<void**>(&lib.proplist_sets)},
      {"pa_stream_connect_playback", reinterpret_cast<void**>(&lib.stream_connect_playback)},
      {"pa_stream_cork", reinterpret_cast<void**>(&lib.stream_cork)},
      {"pa_stream_disconnect", reinterpret_cast<void**>(&lib.stream_disconnect)},
      {"pa_stream_flush", reinterpret_cast<void**>(&lib.stream_flush)},
      {"pa_stream_get_state", reinterpret_cast<void**>(&lib.stream_get_state)},
      {"pa_stream_new", reinterpret_cast<void**>(&lib.stream_new)},
      {"pa_stream_proplist_update", reinterpret_cast<void**>(&lib.stream_proplist_update)},
      {"pa_stream_unref", reinterpret_cast<void**>(&lib.stream_unref)},
      {"pa_stream_update_timing_info", reinterpret_cast<void**>(&lib.stream_update_timing_info)},
      {"pa_stream_write", reinterpret_cast<void**>(&lib.stream_write)},
  };
  // clang-format on
  for (const Symbol& symbol : symbols) {
    *symbol.address = dlsym(handle, symbol.name);
    // One missing function refuses the whole library, since callers test the table pointer and not
    // its entries.
    if (*symbol.address == nullptr) return nullptr;
  }
  // The handle stays open, for the addresses hold only while the library is mapped.
  return &lib;
}

}  // namespace

const PulseLibrary* pulse_library() {
  // Threads that call at the same time wait for one load; a null is kept too, with no second try.
  static const PulseLibrary* library = load();
  return library;
}

}  // namespace rodev
