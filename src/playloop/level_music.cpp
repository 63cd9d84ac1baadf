// The level's song: which one each level plays, and starting, resuming and
// stopping it.
#include <array>

#include "playloop/play_loop.h"
#include "level/level_state.h"
#include "playloop/playloop.h"
#include "sound/sound.h"
#include "variants/variants.h"
#include "zu_ca/ca_audio.h"

namespace {

// Song per level: the first game's six episodes of ten maps, then the second
// game's levels 0..20.
constexpr int firstGameSongs = 60;
constexpr std::array<uint8_t, firstGameSongs + 21> songTable = {
    5,  14, 12, 15, 5,  14, 12, 15, 4,  1,   // episode 1
    11, 28, 27, 7,  11, 28, 7,  27, 4,  2,   // episode 2
    9,  30, 32, 31, 9,  30, 32, 31, 29, 37,  // episode 3
    5,  14, 12, 15, 5,  14, 12, 15, 4,  1,   // episode 4
    11, 28, 27, 7,  11, 28, 7,  27, 4,  2,   // episode 5
    9,  30, 32, 31, 9,  30, 32, 31, 29, 18,  // episode 6
    6,  0,  3,  25, 29, 2,  27, 12, 32, 29, 11, 5, 15, 14, 31, 29, 24, 29, 21, 0, 20,
};

constexpr auto& playingSongAudio = playLoopState.playingSongAudio;

void StartSongAt(int32_t position) {
    SD_HaltMusic();
    playingSongAudio = LevelSong() + firstSongAudio;
    CA_FetchAudio(playingSongAudio);
    SD_StartMusic(playingSongAudio, position);
}

}  // namespace

int LevelSong() {
    const bool second = CurrentVariant().isSecondGame;
    int index = gameProgress.levelIndex;
    int count = 21;
    if (!second) {
        index += gameProgress.episode * 10;
        count = firstGameSongs;
    }
    // A level beyond the table (a warp or a saved game from elsewhere) plays
    // the game's first song instead of reading past it.
    if (index < 0 || index >= count) index = 0;
    return songTable[static_cast<size_t>((second ? firstGameSongs : 0) + index)];
}

void StartLevelMusic() { StartSongAt(0); }

void ResumeLevelMusic(int32_t position) { StartSongAt(position); }

int32_t StopLevelMusic() {
    const int32_t position = SD_HaltMusic();
    if (playingSongAudio >= 0) CA_DropAudio(playingSongAudio);
    return position;
}
