# A private sound server of either kind for the tests: PulseAudio (scripts/sound_server.sh),
# or PipeWire with its PulseAudio service in the same process and WirePlumber (on a session
# bus of its own) to link streams to its null sink. Either way one mono 48 kHz null sink,
# `rodev_sink`, and PULSE_SERVER, XDG_RUNTIME_DIR and HOME set under the folder given.
# Source this file, then:
#   sound_server_installed KIND      true when KIND (pulseaudio or pipewire) can run here
#   private_server_start KIND DIR    starts it and waits until it answers; 1 when it would not
#   private_server_signal SIGNAL     sends SIGNAL to its processes (STOP, CONT)
#   private_server_stop              kills them (a second call does nothing)
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/sound_server.sh"

private_server_kind=
private_server_pids=()

sound_server_installed() {
  case $1 in
    pulseaudio) command -v pulseaudio > /dev/null ;;
    pipewire)
      command -v pipewire > /dev/null && command -v wireplumber > /dev/null &&
        command -v dbus-run-session > /dev/null &&
        [[ -n $(find /usr/lib -name libpipewire-module-protocol-pulse.so -print -quit 2> /dev/null) ]]
      ;;
    *) return 1 ;;
  esac
}

write_pipewire_config() {
  cat > "$1" << 'CONF'
context.properties = { core.daemon = true core.name = pipewire-0 support.dbus = false }
context.spa-libs = {
  audio.convert.* = audioconvert/libspa-audioconvert
  support.*       = support/libspa-support
}
context.modules = [
  { name = libpipewire-module-protocol-native }
  { name = libpipewire-module-metadata }
  { name = libpipewire-module-spa-node-factory }
  { name = libpipewire-module-client-node }
  { name = libpipewire-module-adapter }
  { name = libpipewire-module-access }
  { name = libpipewire-module-link-factory }
  { name = libpipewire-module-protocol-pulse args = { server.address = [ "unix:native" ] } }
]
context.objects = [
  { factory = metadata args = { metadata.name = default } }
  { factory = spa-node-factory
    args = { factory.name = support.node.driver node.name = Dummy-Driver priority.driver = 20000 } }
  { factory = adapter
    args = { factory.name = support.null-audio-sink node.name = rodev_sink
             media.class = Audio/Sink audio.position = [ MONO ] audio.rate = 48000 } }
]
CONF
}

private_server_start() {
  local kind=$1 dir=$2 tries
  private_server_stop
  rm -rf "$dir"
  mkdir -p "$dir"
  private_server_kind=$kind
  if [[ $kind == pulseaudio ]]; then
    sound_server_start "$dir" || return 1
    private_server_pids=("$sound_server_pid")
    return 0
  fi
  export XDG_RUNTIME_DIR=$dir/run HOME=$dir/home
  mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
  chmod 700 "$XDG_RUNTIME_DIR"
  export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
  write_pipewire_config "$dir/pipewire.conf"
  pipewire -c "$dir/pipewire.conf" > "$dir/pipewire.log" 2>&1 &
  private_server_pids=($!)
  # WirePlumber and its bus in a process group of their own, ended together.
  setsid dbus-run-session -- wireplumber > "$dir/wireplumber.log" 2>&1 &
  private_server_pids+=(-$!)
  for ((tries = 0; tries < 50; tries++)); do
    pactl list short sinks 2> /dev/null | grep -q rodev_sink &&
      pgrep -g "${private_server_pids[1]#-}" wireplumber > /dev/null && return 0
    sleep 0.1
  done
  tail -5 "$dir/pipewire.log" "$dir/wireplumber.log" 2> /dev/null | sed 's/^/  /'
  return 1
}

private_server_signal() {
  local pid
  for pid in "${private_server_pids[@]}"; do kill -"$1" -- "$pid" 2> /dev/null; done
}

private_server_stop() {
  ((${#private_server_pids[@]} > 0)) || return 0
  if [[ $private_server_kind == pulseaudio ]]; then
    sound_server_stop
  else
    private_server_signal KILL
    wait "${private_server_pids[0]}" 2> /dev/null
  fi
  private_server_pids=()
}
