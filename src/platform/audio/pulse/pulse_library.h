// libpulse, loaded when the clock first looks for a sound server rather than linked: a clock
// that never looks (sound off, the bell, no tune or tone played yet) maps neither it nor the
// two dozen libraries it brings, and keeps its resident memory small.
#pragma once

#include <pulse/pulseaudio.h>

namespace rodev {

// The functions of libpulse that the sound server device calls.
struct PulseLibrary {
  decltype(&pa_context_connect) context_connect;
  decltype(&pa_context_disconnect) context_disconnect;
  decltype(&pa_context_get_state) context_get_state;
  decltype(&pa_context_is_pending) context_is_pending;
  decltype(&pa_context_new_with_proplist) context_new_with_proplist;
  decltype(&pa_context_unref) context_unref;
  decltype(&pa_operation_get_state) operation_get_state;
  decltype(&pa_operation_unref) operation_unref;
  decltype(&pa_proplist_free) proplist_free;
  decltype(&pa_proplist_new) proplist_new;
  decltype(&pa_proplist_sets) proplist_sets;
  decltype(&pa_stream_connect_playback) stream_connect_playback;
  decltype(&pa_stream_cork) stream_cork;
  decltype(&pa_stream_disconnect) stream_disconnect;
  decltype(&pa_stream_flush) stream_flush;
  decltype(&pa_stream_get_state) stream_get_state;
  decltype(&pa_stream_new) stream_new;
  decltype(&pa_stream_proplist_update) stream_proplist_update;
  decltype(&pa_stream_unref) stream_unref;
  decltype(&pa_stream_update_timing_info) stream_update_timing_info;
  decltype(&pa_stream_write) stream_write;
};

// The library, loaded at the first call; null when it is not installed.
const PulseLibrary* pulse_library();

}  // namespace rodev
