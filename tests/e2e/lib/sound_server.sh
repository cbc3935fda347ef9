# A private sound server for the tests and benchmarks: PulseAudio, or PipeWire with its
# PulseAudio service, each with one mono 48 kHz null sink `rodev_sink` (its monitor is
# `rodev_sink.monitor`), its own runtime folder, and no session bus; the clock and pactl reach
# it through PULSE_SERVER, ALSA's pulse plugin through the same variables.
#
# Source this file, then:
#   sound_server_usable KIND        0 when KIND (pulseaudio, pipewire) is installed here
#   sound_server_start KIND DIR [OPTION...]
#                                   exports XDG_RUNTIME_DIR, HOME, PULSE_SERVER and
#                                   PULSE_CLIENTCONFIG under DIR, starts the server and waits
#                                   until it answers; its processes' pids in $sound_server_pids,
#                                   the one that plays in $sound_server_pid. Returns 1, after the
#                                   tail of its log, when it would not start. Options:
#                                     no-shm   (pulseaudio) samples over the socket
#                                     tcp      PULSE_SERVER is a TCP port on 127.0.0.1
#                                     suspend  the sink suspends after 3 s of no sound
#   sound_server_env                the settings a clock started elsewhere needs, as shell words
#   sound_server_stop               ends each process by its pid (a second call does nothing)
#
# A script that cannot run where it is (the server is not installed) exits 77: the test is
# then reported as skipped.

sound_server_pids=()
sound_server_pid=
sound_server_kind=
sound_server_dir=

sound_server_usable() {
  case $1 in
    pulseaudio) command -v pulseaudio > /dev/null 2>&1 && command -v pactl > /dev/null 2>&1 ;;
    pipewire)
      command -v pipewire > /dev/null 2>&1 && command -v wireplumber > /dev/null 2>&1 &&
        command -v pactl > /dev/null 2>&1 && [[ -n $(sound_server_pulse_module) ]]
      ;;
    *) return 1 ;;
  esac
}

sound_server_pulse_module() {
  ls /usr/lib/*/pipewire-0.3/libpipewire-module-protocol-pulse.so 2> /dev/null | head -1
}

# The sink as both servers make it: mono, 48 kHz, never resampled.
sound_server_pulseaudio_script() {
  local suspend=$1
  printf '%s\n' 'load-module module-native-protocol-unix' \
    'load-module module-null-sink sink_name=rodev_sink rate=48000 channels=1 norewinds=1' \
    'set-default-sink rodev_sink'
  [[ -n $suspend ]] && echo 'load-module module-suspend-on-idle timeout=3'
  [[ -n $tcp_port ]] && echo "load-module module-native-protocol-tcp listen=127.0.0.1 port=$tcp_port auth-anonymous=1"
  return 0
}

# As a desktop's own configuration does, the server's data thread takes a realtime priority
# where it may (module-rt): without it, a busy test machine cuts gaps into what it plays.
sound_server_pipewire_conf() {
  local address="\"unix:$XDG_RUNTIME_DIR/pulse/native\""
  [[ -n $tcp_port ]] && address="$address \"tcp:127.0.0.1:$tcp_port\""
  cat << CONF
context.properties = {
  core.daemon = true
  core.name = pipewire-0
  default.clock.rate = 48000
  default.clock.allowed-rates = [ 48000 ]
  log.level = 2
}
context.spa-libs = {
  audio.convert.* = audioconvert/libspa-audioconvert
  support.* = support/libspa-support
}
context.modules = [
  { name = libpipewire-module-rt
    args = { nice.level = -11 rt.prio = 88 } flags = [ ifexists nofail ] }
  { name = libpipewire-module-protocol-native }
  { name = libpipewire-module-profiler }
  { name = libpipewire-module-spa-node-factory }
  { name = libpipewire-module-client-node }
  { name = libpipewire-module-client-device }
  { name = libpipewire-module-access }
  { name = libpipewire-module-metadata }
  { name = libpipewire-module-adapter }
  { name = libpipewire-module-link-factory }
  { name = libpipewire-module-session-manager }
  { name = libpipewire-module-protocol-pulse
    args = { server.address = [ $address ] pulse.min.quantum = 128/48000 } }
]
context.objects = [
  { factory = spa-node-factory
    args = { factory.name = support.node.driver node.name = Dummy-Driver
             node.group = pipewire.dummy priority.driver = 20000 } }
  { factory = adapter
    args = { factory.name = support.null-audio-sink node.name = rodev_sink
             node.description = rodev_sink media.class = Audio/Sink
             audio.rate = 48000 audio.channels = 1 audio.position = [ MONO ]
             monitor.channel-volumes = true node.suspend-on-idle = true } }
]
CONF
}

# The session manager with only what links streams to the sink and suspends it when idle:
# no device monitors (they would reach for the machine's cards) and no session bus.
sound_server_wireplumber_conf() {
  local suspend=$1 config=$2
  mkdir -p "$config/main.lua.d" "$config/policy.lua.d"
  local file
  for file in 00-functions 20-default-access 40-device-defaults 40-stream-defaults \
    50-default-access-config; do
    cp "/usr/share/wireplumber/main.lua.d/$file.lua" "$config/main.lua.d/"
  done
  cp /usr/share/wireplumber/policy.lua.d/*.lua "$config/policy.lua.d/"
  {
    echo 'load_module("metadata")'
    echo 'default_access.properties["enable-flatpak-portal"] = false'
    echo 'default_access.enable()'
    echo 'device_defaults.enable()'
    echo 'stream_defaults.enable()'
    [[ -n $suspend ]] && echo 'load_script("suspend-node.lua")'
  } > "$config/main.lua.d/90-enable-all.lua"
  cat > "$config/wireplumber.conf" << 'CONF'
context.properties = { log.level = 2 wireplumber.script-engine = lua-scripting }
context.spa-libs = {
  audio.convert.* = audioconvert/libspa-audioconvert
  support.* = support/libspa-support
}
context.modules = [
  { name = libpipewire-module-protocol-native }
  { name = libpipewire-module-client-node }
  { name = libpipewire-module-client-device }
  { name = libpipewire-module-adapter }
  { name = libpipewire-module-metadata }
  { name = libpipewire-module-session-manager }
]
wireplumber.components = [
  { name = libwireplumber-module-lua-scripting, type = module }
  { name = main.lua, type = config/lua }
  { name = policy.lua, type = config/lua }
]
CONF
}

# A free TCP port on 127.0.0.1.
sound_server_free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

sound_server_start() {
  local kind=$1 dir=$2
  shift 2
  local shm=yes suspend= option disable_shm=no
  tcp_port=
  for option in "$@"; do
    case $option in
      no-shm) shm=no disable_shm=yes ;;
      tcp) tcp_port=$(sound_server_free_port) ;;
      suspend) suspend=yes ;;
      *) echo "sound_server_start: unknown option $option" >&2; return 1 ;;
    esac
  done
  sound_server_stop
  sound_server_kind=$kind sound_server_dir=$dir
  export XDG_RUNTIME_DIR=$dir/run HOME=$dir/home
  mkdir -p "$XDG_RUNTIME_DIR/pulse" "$HOME"
  chmod 700 "$XDG_RUNTIME_DIR"
  # No client may start a server of its own, nor use shared memory when the test says no.
  export PULSE_CLIENTCONFIG=$dir/client.conf
  printf 'autospawn = no\nenable-shm = %s\n' "$shm" > "$PULSE_CLIENTCONFIG"
  export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
  [[ -n $tcp_port ]] && PULSE_SERVER=tcp:127.0.0.1:$tcp_port
  unset DBUS_SESSION_BUS_ADDRESS
  case $kind in
    pulseaudio)
      sound_server_pulseaudio_script "$suspend" > "$dir/daemon.pa"
      # As root the daemon warns but runs in user mode; -n skips the system's default script.
      pulseaudio --daemonize=no --exit-idle-time=-1 --system=false -n -F "$dir/daemon.pa" \
        --disable-shm="$disable_shm" --log-target=file:"$dir/daemon.log" > /dev/null 2>&1 &
      sound_server_pid=$!
      sound_server_pids=("$sound_server_pid")
      ;;
    pipewire)
      sound_server_pipewire_conf > "$dir/pipewire.conf"
      sound_server_wireplumber_conf "$suspend" "$dir/wireplumber"
      PIPEWIRE_RUNTIME_DIR=$XDG_RUNTIME_DIR pipewire -c "$dir/pipewire.conf" > "$dir/daemon.log" 2>&1 &
      sound_server_pid=$!
      sound_server_pids=("$sound_server_pid")
      local tries
      for ((tries = 0; tries < 50; tries++)); do
        [[ -S $XDG_RUNTIME_DIR/pipewire-0 ]] && break
        sleep 0.1
      done
      PIPEWIRE_RUNTIME_DIR=$XDG_RUNTIME_DIR WIREPLUMBER_CONFIG_DIR=$dir/wireplumber \
        wireplumber > "$dir/wireplumber.log" 2>&1 &
      sound_server_pids+=($!)
      ;;
    *) echo "sound_server_start: no server kind $kind" >&2; return 1 ;;
  esac
  local tries
  for ((tries = 0; tries < 50; tries++)); do
    if pactl list short sinks 2> /dev/null | grep -q rodev_sink; then
      pactl set-default-sink rodev_sink > /dev/null 2>&1
      return 0
    fi
    sleep 0.1
  done
  sed 's/^/  /' "$dir"/*.log 2> /dev/null | tail -8
  sound_server_stop
  return 1
}

sound_server_env() {
  printf 'XDG_RUNTIME_DIR=%q HOME=%q PULSE_SERVER=%q PULSE_CLIENTCONFIG=%q' \
    "$XDG_RUNTIME_DIR" "$HOME" "$PULSE_SERVER" "$PULSE_CLIENTCONFIG"
}

sound_server_stop() {
  local pid
  for pid in "${sound_server_pids[@]}"; do kill -CONT "$pid" 2> /dev/null; done
  for pid in "${sound_server_pids[@]}"; do kill -TERM "$pid" 2> /dev/null; done
  for pid in "${sound_server_pids[@]}"; do
    local tries
    for ((tries = 0; tries < 20; tries++)); do
      kill -0 "$pid" 2> /dev/null || break
      sleep 0.05
    done
    kill -KILL "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
  done
  sound_server_pids=()
  sound_server_pid=
  return 0
}
