// Placeholder until the player lands: silent, returns at once.
#include "sound/tune_player.h"

namespace rodev {

TunePlayer::TunePlayer(Terminal&, AudioDriver&) {}
TunePlayer::~TunePlayer() = default;
void TunePlayer::play_music(std::string_view) {}
void TunePlayer::sound_tone(unsigned, float) {}
void TunePlayer::stop_sound() {}

}  // namespace rodev
