// The settings of what Tolvane offers beyond the classic game: the automap,
// the help key, widescreen, game controllers and modern controls. They live
// in a small text file of their own, tolvane.ini in the configuration
// directory, beside the classic settings file (which keeps its fixed
// layout), and the command line can set each of them for one run.
//
// The start values give the classic game: nothing here changes a file, a
// menu, a key or a demo of it, except the automap and help keys, which are
// keys the classic game leaves unused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class KeyPreset : uint8_t {
    Classic,  // the classic bindings: arrows, Ctrl, Alt, Space, Shift
    Modern,   // W, A, S, D to move and strafe, E to use; the rest as classic
};

struct ExtraSettings {
    // M shows the full-screen map of what the player has seen, O the same
    // map over the view.
    bool automapKeys = true;
    // The map's scale: device-independent pixels per tile, 2..16.
    int automapZoom = 5;
    // The map keeps the player at its centre.
    bool automapFollow = true;
    // H shows the data set's help pages.
    bool helpKey = true;
    // A window wider than 4:3 widens the view's field of view instead of
    // leaving bars at its sides.
    bool widescreen = false;
    // Game controllers through SDL's controller database.
    bool gamepad = false;
    bool rumble = true;
    // Mouse turning straight from the motion, without the classic game's
    // scaling by the mouse-sensitivity setting's steps; rawMouseScale is
    // the turn per count of motion, in tenths of the classic unit.
    bool rawMouse = false;
    int rawMouseScale = 10;
    KeyPreset keyPreset = KeyPreset::Classic;
};

extern ExtraSettings extraSettings;
void ResetExtraSettings();

inline constexpr const char* extrasFileName = "tolvane.ini";
// A settings file longer than this is not read at all.
inline constexpr size_t extrasFileLimit = 64 * 1024;

// What reading a settings text gave: the notes to show (one line each,
// naming the line and what was wrong) and whether anything was refused.
struct ExtrasParse {
    std::string notes;
    int linesRefused = 0;
};

// Applies "key = value" lines of text to settings. Blank lines and lines
// starting with '#' or ';' are skipped; unknown keys and bad values are
// noted and leave the setting as it was. source names the text in notes.
ExtrasParse ParseExtraSettings(std::string_view text, const std::string& source,
                               ExtraSettings& settings);

// Reads dir/tolvane.ini into extraSettings when it is there, then applies
// the command line's settings (launchOptions.extraSettings) over it. A
// missing file is no error; one that is not a regular file, too large or
// unreadable is noted on standard output and gives the start values. Notes
// of the parse go to standard output too.
void LoadExtraSettings(const std::string& dir);

// Sets one setting from its key and value as the file writes them
// ("widescreen", "on"). False, with the reason in why, for an unknown key or
// a value the setting cannot take; the setting is then unchanged.
bool ApplyExtraSetting(std::string_view key, std::string_view value, ExtraSettings& settings,
                       std::string& why);
// Whether key names one of the settings.
bool IsExtraSettingKey(std::string_view key);

// The settings as the text of a settings file, every key with its value.
std::string FormatExtraSettings(const ExtraSettings& settings);
