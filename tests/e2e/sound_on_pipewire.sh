# The clock's sounds recorded from a private pipewire server (tests/e2e/lib/recorded_sound.sh).
source "$(dirname "$0")/lib/harness.sh" "$@"
source "$harness_dir/recorded_sound.sh"
recorded_skip_unless pipewire
recorded_sound_checks pipewire
recorded_sound_checks pipewire tcp
finish
