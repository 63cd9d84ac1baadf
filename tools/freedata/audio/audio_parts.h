// The pieces the free data set's audio is made of: what each logical sound
// is, the pitch contour both effect devices play of it, the two effect
// builders and the song composer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zu_ca/ca_audio_writer.h"

// A small deterministic generator (xorshift32) so that every build makes the
// same bytes.
struct AudioRng {
    uint32_t state;
    explicit AudioRng(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {
        if (state == 0) state = 1;
        Next();
    }
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    double Unit() { return (Next() >> 8) / 16777216.0; }  // 0 <= x < 1
};

// What a logical sound is for; it decides its shape, timbre and priority.
enum class SoundKind {
    Bump,         // walking into a wall, view-size steps
    MenuMove,     // the cursor moved to another entry
    MenuStep,     // the half step of the cursor
    MenuConfirm,  // an entry was chosen
    MenuBack,     // a menu was left
    MenuBind,     // a button was bound
    Refuse,       // locked door, blocked push wall, missing episode
    NothingToUse, // the use key on a plain wall
    Knife,
    Handgun,
    AutoGun,
    Gatling,
    EnemyShot,
    HeavyShot,
    Explosion,
    Launch,
    Flame,
    Bolt,
    DoorOpen,
    DoorClose,
    PushWall,
    LiftSwitch,
    AmmoPickup,
    HealthSmall,
    HealthBig,
    FoodScrap,   // the scrap of food taken only when nearly dead
    KeyPickup,
    Treasure,    // param: 1..4 for the value of the treasure
    WeaponPickup,
    GatlingPickup,
    ExtraLife,
    TallyTick,
    TallyDone,
    TallyZero,
    TallyPerfect,
    Alert,       // an enemy spots the player
    BossAlert,
    Death,       // an enemy's death cry
    BossDeath,
    Bark,
    Bite,
    Clank,
    PlayerDeath,
    Teleport,
    Breath,
    Shout,
    Blip,        // sounds no routine names: a short neutral signal
};

// Whose voice a cry is in: each kind of enemy has its own timbre (where
// its strongest harmonic lies) and its own way of shaping a cry.
enum class Voice {
    None,
    Rifleman,
    Trooper,
    Lieutenant,
    Hound,
    Wraith,
    Brute,     // the big armoured bosses
    Officer,   // the commanding bosses
    Mutant,
    Player,
    Escapee,
    Sovereign,
    Scholar,   // the alchemist and the quartermaster
};

struct SoundSpec {
    SoundKind kind;
    uint16_t priority;
    double pitch;   // base frequency in Hz the shape is built around (for
                    // Treasure: the value tier 1..4)
    uint32_t seed;  // varies shapes of the same kind
    Voice voice = Voice::None;
};

// The logical sounds 0..102 by what they are used for; the same for both
// games (a sound a game lacks is simply never built).
SoundSpec SoundSpecOf(int logicalSound);

// A sound as the effect devices play it: one frequency per 1/140 s step, 0
// for silence. `harsh` marks noise-like sounds (shots, blasts, doors).
struct SoundContour {
    std::vector<double> hz;
    bool harsh = false;
};
SoundContour RenderContour(const SoundSpec& spec);

// The two effect chunks of a logical sound, in the writer's chunk format.
std::vector<uint8_t> BuildSpeakerEffect(const SoundSpec& spec);
std::vector<uint8_t> BuildFmEffect(const SoundSpec& spec);

// The frequency multiple, relative to the FM channel's own frequency, at
// which an effect instrument is heard: the common divisor of its two
// operators' multipliers (the instrument bytes 0 and 1).
double FmHeardMultiple(uint8_t modulator20, uint8_t carrier20);

// PC-speaker tone byte for a frequency (0 for silence).
uint8_t SpeakerToneFor(double hz);

// What a song is played for; it decides mood, key and tempo.
enum class SongRole {
    Title,     // the title and demo cycle
    Menu,      // the control panel
    Level,
    Boss,
    Secret,
    Finale,    // the last level of the second game
    Tally,     // the level-completed screen
    Scores,    // the high-score table
    Victory,
    Prologue,  // the second game's opening pictures
    Hidden,    // the hidden screen
};
SongRole SongRoleOf(bool secondGame, int logicalSong);

// The register writes of one song, ready for CA_SongChunk: FM channels 1..8
// only (channel 0 belongs to the effects), rhythm mode for the drums, and a
// last write one tick before the loop point so that the loop keeps time.
// `loopTicks`, when given, receives the song's length in 700 Hz ticks.
std::vector<SongEvent> ComposeSong(bool secondGame, int logicalSong, int* loopTicks = nullptr);

// FM frequency number and block for a frequency: the smallest block whose
// 10-bit frequency number holds it.
struct FmPitch {
    int fnum;
    int block;
};
FmPitch FmPitchFor(double hz);
double FmHzOf(int fnum, int block);
