// The extra settings: one "key = value" per line, read with every value
// checked, written nowhere by the game itself.
#include "options/extras.h"

#include <charconv>
#include <cstdio>

#include "options/options.h"
#include "platform/safe_file.h"

// Turns text into checked settings and back, with one table describing each key. A line of the
// file goes from ParseExtraSettings through ApplyExtraSetting and FindSetting to the reader in its
// table row, and FormatExtraSettings walks the same table to write the text. LoadExtraSettings
// collects the file's values and then the command line's in a local object, and replaces the
// shared extraSettings only at the end. ParseOptions must therefore have filled launchOptions
// before it runs.
ExtraSettings extraSettings;

void ResetExtraSettings() { extraSettings = ExtraSettings{}; }

namespace {

// The result is a view into the caller's text, so it is valid only as long as that text. A
// carriage return is dropped at the end only, which lets files with CRLF line ends parse like the
// others.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The words are matched exactly and in lower case, so "On" is refused. On a refusal out keeps its
// value and why is set.
bool ReadSwitch(std::string_view value, bool& out, std::string& why) {
    for (const char* on : {"on", "yes", "true", "1"})
        if (value == on) return out = true, true;
    for (const char* off : {"off", "no", "false", "0"})
        if (value == off) return out = false, true;
    why = "expects on or off";
    return false;
}

bool ReadInt(std::string_view value, int low, int high, int& out, std::string& why) {
    int v = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // The end check refuses trailing text such as "5x", which from_chars would read as 5. An empty
    // value, a leading '+' and a number too large for int fail through ec. Both bounds are allowed
    // values.
    if (ec != std::errc{} || end != value.data() + value.size() || v < low || v > high) {
        why = "expects a whole number from " + std::to_string(low) + " to " + std::to_string(high);
        return false;
    }
    out = v;
    return true;
}

bool ReadPreset(std::string_view value, KeyPreset& out, std::string& why) {
    if (value == "classic") return out = KeyPreset::Classic, true;
    if (value == "modern") return out = KeyPreset::Modern, true;
    why = "expects classic or modern";
    return false;
}

// Every setting: its key, how its value is read and how it is written.
struct SettingSpec {
    const char* key;
    // A plain function pointer, which the table's lambdas convert to because they capture nothing;
    // that also lets the table be constexpr.
    bool (*apply)(std::string_view value, ExtraSettings& s, std::string& why);
    std::string (*format)(const ExtraSettings& s);
    // FormatExtraSettings writes this on a '#' line above the setting, so it must stay free of
    // line breaks.
    const char* comment;
};

std::string Switch(bool b) { return b ? "on" : "off"; }

// A new row is at once accepted in the file, accepted as "--<key>" on the command line and written
// by FormatExtraSettings, in this order. What format returns must be a value that apply accepts,
// or the written text would not read back. A key must also differ from the names in the command
// line's own option table, which is searched first.
constexpr SettingSpec settingTable[] = {
    {"automap",
     [](std::string_view v, ExtraSettings& s, std::string& w) { return ReadSwitch(v, s.automapKeys, w); },
     [](const ExtraSettings& s) { return Switch(s.automapKeys); },
     "M shows the map of what you have seen, O shows it over the view"},
    {"automap-zoom",
     [](std::string_view v, ExtraSettings& s, std::string& w) { return ReadInt(v, 2, 16, s.automapZoom, w); },
     [](const ExtraSettings& s) { return std::to_string(s.automapZoom); },
     "size of one tile on the map, 2 to 16"},
    {"automap-follow",
     [](std::string_view v, ExtraSettings& s, std::string& w) { return ReadSwitch(v, s.automapFollow, w); },
     [](const ExtraSettings& s) { return Switch(s.automapFollow); },
     "the map keeps you at its centre"},
    {"help-key",
     [](std::string_view v, ExtraSettings& s, std::string& w) { return ReadSwitch(v, s.helpKey, w); },
     [](const ExtraSettings& s) { return Switch(s.helpKey); },
     "H shows the help pages"},
    {"widescreen",
     [](std::string_view v, ExtraSettings& s, std::string& w) { return ReadSwitch(v, s.widescreen, w); },
     [](const ExtraSettings& s) { return Switch(s.widescreen); },
     "a window wider than 4:3 widens the view"},
    {"gamepad",
     [](std::string_view v, ExtraSettings& s, std::string& w) { return ReadSwitch(v, s.gamepad, w); },
     [](const ExtraSettings& s) { return Switch(s.gamepad); },
     "game controllers (sticks, triggers, buttons)"},
    {"rumble",
     [](std::string_view v, ExtraSettings& s, std::string& w) { return ReadSwitch(v, s.rumble, w); },
     [](const ExtraSettings& s) { return Switch(s.rumble); },
     "the controller rumbles when you are hit"},
    {"raw-mouse",
     [](std::string_view v, ExtraSettings& s, std::string& w) { return ReadSwitch(v, s.rawMouse, w); },
     [](const ExtraSettings& s) { return Switch(s.rawMouse); },
     "mouse turning without acceleration"},
    {"raw-mouse-scale",
     [](std::string_view v, ExtraSettings& s, std::string& w) { return ReadInt(v, 1, 100, s.rawMouseScale, w); },
     [](const ExtraSettings& s) { return std::to_string(s.rawMouseScale); },
     "turn per mouse count with raw-mouse, 1 to 100"},
    {"keys",
     [](std::string_view v, ExtraSettings& s, std::string& w) { return ReadPreset(v, s.keyPreset, w); },
     [](const ExtraSettings& s) {
         // Every preset other than Modern is written as "classic", so a further preset needs a
         // case here as well as in ReadPreset.
         return std::string(s.keyPreset == KeyPreset::Modern ? "modern" : "classic");
     },
     "classic (arrows) or modern (W A S D, E to use)"},
};

// The pointer refers to the static table and never needs freeing; null means that no key matches
// exactly, case included.
const SettingSpec* FindSetting(std::string_view key) {
    for (const SettingSpec& spec : settingTable)
        if (key == spec.key) return &spec;
    return nullptr;
}

void Note(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

bool IsExtraSettingKey(std::string_view key) { return FindSetting(key) != nullptr; }

// Key and value are compared as given, without trimming, so callers strip blanks first. For
// "automap-zoom" with "17" the row's reader refuses, why becomes "expects a whole number from 2 to
// 16", and settings keeps its old zoom. On success why is not written.
bool ApplyExtraSetting(std::string_view key, std::string_view value, ExtraSettings& settings,
                       std::string& why) {
    const SettingSpec* spec = FindSetting(key);
    if (!spec) {
        why = "unknown setting";
        return false;
    }
    // Parse into a copy, so a refused value leaves the setting untouched.
    ExtraSettings trial = settings;
    if (!spec->apply(value, trial, why)) return false;
    settings = trial;
    return true;
}

ExtrasParse ParseExtraSettings(std::string_view text, const std::string& source,
                               ExtraSettings& settings) {
    ExtrasParse out;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // Without a further newline the rest of the text was the last line, and emptying text ends
        // the loop. A newline at the very end adds no extra line.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so the number in a note is the
        // line's place in the file.
        ++lineNumber;
        // A comment mark counts only at the start of a line: "rumble = on # x" has the value "on #
        // x" and is refused.
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        const std::string where = source + ":" + std::to_string(lineNumber) + ": ";
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            out.notes += where + "not a setting (expected key = value)\n";
            ++out.linesRefused;
            continue;
        }
        const std::string_view key = Trim(line.substr(0, equals));
        // The split is at the first '=', so any later one belongs to the value. When a key appears
        // twice, the last accepted value stays.
        const std::string_view value = Trim(line.substr(equals + 1));
        std::string why;
        if (!ApplyExtraSetting(key, value, settings, why)) {
            // Keys are short words; a long or odd one is not repeated whole.
            const std::string shown(key.substr(0, 40));
            out.notes += where + "'" + shown + "' ignored: " + why + "\n";
            ++out.linesRefused;
        }
    }
    return out;
}

std::string FormatExtraSettings(const ExtraSettings& settings) {
    std::string text = "# Tolvane's extra settings: key = value, one per line.\n";
    for (const SettingSpec& spec : settingTable) {
        text += "\n# ";
        text += spec.comment;
        text += "\n";
        text += spec.key;
        text += " = " + spec.format(settings) + "\n";
    }
    return text;
}

void LoadExtraSettings(const std::string& dir) {
    // Begins with the default values, not with the current extraSettings, so nothing from an
    // earlier load carries over.
    ExtraSettings loaded;
    const std::string path = (dir.empty() ? std::string(".") : dir) + "/" + extrasFileName;
    // One byte past the limit tells a file that is too large.
    const FileReadResult file = SYS_ReadFile(path, extrasFileLimit + 1);
    // A file of exactly 65536 bytes is still parsed; the extra byte asked for makes 65537 the size
    // that shows it is too large.
    if (file.ok && file.bytes.size() > extrasFileLimit) {
        Note(path + " is larger than " + std::to_string(extrasFileLimit / 1024) +
             " KiB; the extra settings keep their defaults\n");
    } else if (file.ok) {
        const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
        Note(ParseExtraSettings(text, path, loaded).notes);
    } else if (!file.missing) {
        // A missing file is passed over silently; only other failures are noted.
        Note(path + " " + file.error + "; the extra settings keep their defaults\n");
    }
    // The command line has the last word.
    for (const auto& [key, value] : launchOptions.extraSettings) {
        std::string why;
        // The reason is dropped because ParseExtraOption has already checked each pair it stored.
        // Pairs apply in command-line order, so the last one given for a key wins, and they apply
        // even when the file was refused.
        ApplyExtraSetting(key, value, loaded, why);
    }
    extraSettings = loaded;
}
