# The clock's sounds recorded from a private pulseaudio server (tests/e2e/lib/recorded_sound.sh).
source "$(dirname "$0")/lib/harness.sh" "$@"
source "$harness_dir/recorded_sound.sh"
recorded_skip_unless pulseaudio
recorded_sound_checks pulseaudio
recorded_sound_checks pulseaudio no-shm
finish
