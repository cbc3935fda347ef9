# PipeWire with its PulseAudio service, hung at start and mid-run, never freezes the clock
# (lib/sound_hang_cases.sh says what is checked).
source "$(dirname "$0")/lib/harness.sh" "$@"
source "$harness_dir/sound_hang_cases.sh"
hang_cases_on_server pipewire
finish
