// The settings file "tolvane.cfg": the sound devices, the controls and
// their bindings, the view size and the high-score table, read once at
// start-up and written once on a normal quit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "view3d/frame.h"

// The configured 3D view size, 4..21, owned by the view.
inline int& viewSize = viewSizeStep;

// ---- the high-score table ----

inline constexpr int highScoreNameBytes = 58;  // zero-terminated, at most 57 characters
inline constexpr int highScoreCount = 7;
inline constexpr size_t highScoreEntryBytes = 66;

struct HighScoreEntry {
    char name[highScoreNameBytes];
    int32_t score;
    uint16_t level;    // the level reached, as shown
    uint16_t episode;  // from 0
};

// The compiled-in table, best first.
inline constexpr HighScoreEntry defaultHighScores[highScoreCount] = {
    {"zu software-'92", 10000, 1, 0}, {"Maren Holloway", 10000, 1, 0},
    {"Tobiah Frent", 10000, 1, 0},    {"Ilse Varga", 10000, 1, 0},
    {"Corwin Ashby", 10000, 1, 0},    {"Nadia Roux", 10000, 1, 0},
    {"Piet Ambergast", 10000, 1, 0},
};

// The range a record read from the file is held to: the levels and
// episodes a game of either kind reaches.
inline constexpr uint16_t highScoreLevelMax = 21;
inline constexpr uint16_t highScoreEpisodeMax = 5;

// The high-score table of the session, which the settings file keeps.
struct HighScoreTable {
    // Best first.
    HighScoreEntry highScores[highScoreCount] = {
        defaultHighScores[0], defaultHighScores[1], defaultHighScores[2], defaultHighScores[3],
        defaultHighScores[4], defaultHighScores[5], defaultHighScores[6],
    };
};
extern HighScoreTable highScoreTable;
inline constexpr auto& highScores = highScoreTable.highScores;
// Puts the compiled-in table back.
void Config_DefaultHighScores();

// ---- the file ----

inline constexpr size_t configFileBytes = 730;
inline constexpr uint16_t configSignature = 0xFEFA;
// Files of this size or more hold every field up to the horizontal mouse
// sensitivity; the last three fields may be missing from older files. A
// shorter file keeps the fields it holds.
inline constexpr size_t configRequiredBytes = 724;

// The device settings a run may lack the hardware for, in this order:
// effect device, music device, digitized device, mouse and joystick
// enabled.
inline constexpr int deviceChoiceCount = 5;
struct DeviceChoices {
    int32_t values[deviceChoiceCount] = {};
};
// What the player chose for those devices (as the file held them, or as a
// run with every device starts) and what this run's hardware made of that.
// A setting still at what the hardware made of it is stored as the choice.
struct DeviceChoiceMemory {
    DeviceChoices asked;
    DeviceChoices given;
};
extern DeviceChoiceMemory deviceChoices;
void Config_ResetDeviceChoices();

// Prints "Config file: <path>", then reads the file and applies it, or
// applies the defaults with a line saying why.
void Config_Load();
// Writes the file through the safe file replacement; a failure is reported
// on standard output and nothing else happens.
void Config_Store();

// What reading a settings file's bytes found. Partial: the file ends
// before its last fields; the fields it holds are read, the others take
// their defaults.
enum class ConfigStatus { Read, Missing, TooShort, Foreign, Partial };
// Reads a file's bytes into the settings. On anything but Read and Partial
// nothing is changed. Out-of-range values are corrected; corrected is set
// when any was.
ConfigStatus Config_Parse(const uint8_t* data, size_t size, bool* corrected = nullptr);
// Sets the defaults that depend on the hardware present (devices, mouse,
// joystick, view size, sensitivities, switches); bindings and the score
// table keep what they hold.
void Config_ApplyDefaults();
// The file's 730 bytes for the current settings.
std::vector<uint8_t> Config_Serialise();
// "not found", "too short", "not a settings file", "ends early".
const char* Config_StatusText(ConfigStatus status);
