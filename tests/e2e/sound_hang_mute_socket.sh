# A socket at PULSE_SERVER that takes the clock's connection and never answers never freezes
# the clock, through the server's protocol or ALSA's pulse plugin (lib/sound_hang_cases.sh).
source "$(dirname "$0")/lib/harness.sh" "$@"
source "$harness_dir/sound_hang_cases.sh"
hang_cases_on_mute_socket
finish
