# A private PulseAudio daemon for the tests and benchmarks: one mono 48 kHz null sink,
# `rodev_sink` (its monitor is `rodev_sink.monitor`), reached through ALSA's pulse plugin.
# Source this file, then:
#   sound_server_start DIR   sets XDG_RUNTIME_DIR, HOME and PULSE_SERVER under DIR and starts
#                            the daemon (pid in $sound_server_pid); returns 1, after the tail
#                            of its log, when it would not start
#   sound_server_stop        kills it (a second call does nothing)

sound_server_pid=

sound_server_start() {
  local dir=$1
  export XDG_RUNTIME_DIR=$dir/run HOME=$dir/home
  mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
  chmod 700 "$XDG_RUNTIME_DIR"
  export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
  printf '%s\n' 'load-module module-native-protocol-unix' \
    'load-module module-null-sink sink_name=rodev_sink rate=48000 channels=1 norewinds=1' \
    'set-default-sink rodev_sink' > "$dir/daemon.pa"
  # As root the daemon warns but runs in user mode; -n skips the system's default script.
  pulseaudio --daemonize=no --exit-idle-time=-1 --system=false -n -F "$dir/daemon.pa" \
    --log-target=file:"$dir/daemon.log" > /dev/null 2>&1 &
  sound_server_pid=$!
  local tries
  for ((tries = 0; tries < 50; tries++)); do
    pactl info > /dev/null 2>&1 && return 0
    sleep 0.1
  done
  sed 's/^/  /' "$dir/daemon.log" 2> /dev/null | tail -5
  return 1
}

sound_server_stop() {
  [[ -n $sound_server_pid ]] || return 0
  kill -KILL "$sound_server_pid" 2> /dev/null
  wait "$sound_server_pid" 2> /dev/null
  sound_server_pid=
}
