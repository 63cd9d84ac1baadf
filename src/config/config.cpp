// Reading and writing the settings file, field by field, little-endian.
#include "config/config.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "input/input.h"
#include "sound/sound.h"
#include "paths/paths.h"
#include "platform/bytes.h"
#include "platform/safe_file.h"
#include "playloop/playloop.h"
#include "sound/sound.h"
#include "view3d/frame.h"
#include "zu_ca/ca_audio.h"

namespace {

constexpr int defaultViewSize = 19;
constexpr int defaultSensitivity = 5;

// Every value the file holds, as read.
struct ConfigValues {
    HighScoreEntry scores[highScoreCount];
    int32_t effect, music, digi;
    uint8_t mouse, joystick;
    int32_t movement[movementKeyCount];
    int32_t keys[buttonCount];
    int32_t mouseButtons[mouseBindingCount];
    int32_t joystickButtons[joystickBindingCount];
    int32_t view, sensitivityX, sensitivityY;
    uint8_t run, crosshair;
};

// A reader that never passes the end of the bytes it was given.
struct FieldReader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    // Compares against the bytes left rather than adding n to at, so a large n cannot wrap around.
    // U8, U16 and S32 do not call it themselves; their caller has to know that the bytes are
    // there.
    bool Has(size_t n) const { return at <= size && n <= size - at; }
    uint8_t U8() { return data[at++]; }
    uint16_t U16() {
        const uint16_t v = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
        at += 2;
        return v;
    }
    // Builds the value unsigned, lowest byte first, so that no shift reaches a sign bit: FE FF FF
    // FF becomes 0xFFFFFFFE and is returned as -2.
    int32_t S32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data[at + i]) << (8 * i);
        at += 4;
        return static_cast<int32_t>(v);
    }
};

// The device settings as they stand.
DeviceChoices CurrentChoices() {
    return {{effectDevice, musicDevice, digiDevice, mouseEnabled ? 1 : 0, joystickEnabled ? 1 : 0}};
}

void Put8(std::vector<uint8_t>& out, uint8_t v) { out.push_back(v); }
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool Synthesis() { return fmAvailable || digiAvailable; }

// Reads the fields the bytes hold, in file order, into v; a field that the
// file ends inside, and every one after it, keeps the value v came with.
// False when the file ended before its last field.
bool Decode(FieldReader& r, ConfigValues& v) {
    for (HighScoreEntry& e : v.scores) {
        if (!r.Has(highScoreEntryBytes)) return false;
        std::memcpy(e.name, r.data + r.at, highScoreNameBytes);
        r.at += highScoreNameBytes;
        e.name[highScoreNameBytes - 1] = 0;
        e.score = r.S32();
        e.level = r.U16();
        e.episode = r.U16();
    }
    const auto s32 = [&r](int32_t& field) {
        if (!r.Has(4)) return false;
        field = r.S32();
        return true;
    };
    const auto u8 = [&r](uint8_t& field) {
        if (!r.Has(1)) return false;
        field = r.U8();
        return true;
    };
    if (!s32(v.effect) || !s32(v.music) || !s32(v.digi)) return false;
    if (!u8(v.mouse) || !u8(v.joystick)) return false;
    if (!r.Has(1 + 1 + 4)) return false;
    r.at += 1 + 1 + 4;  // unused
    for (int32_t& k : v.movement)
        if (!s32(k)) return false;
    for (int32_t& k : v.keys)
        if (!s32(k)) return false;
    for (int32_t& b : v.mouseButtons)
        if (!s32(b)) return false;
    for (int32_t& b : v.joystickButtons)
        if (!s32(b)) return false;
    if (!s32(v.view)) return false;
    // The vertical sensitivity came later than the horizontal one: a file
    // without it uses the horizontal one for both.
    if (!s32(v.sensitivityX)) return false;
    v.sensitivityY = v.sensitivityX;
    // Older files end here or a little later; that is no shortcoming.
    if (!s32(v.sensitivityY)) return true;
    if (!u8(v.run)) return true;
    u8(v.crosshair);
    return true;
}

// Every device a run with all of them starts with; the hardware checks
// then turn off what this run lacks.
constexpr DeviceChoices everyDevice = {{2, 1, 2, 1, 1}};

// The values of the fields a file does not hold: the defaults (the device
// settings before the hardware checks), and the bindings and scores as
// they stand.
ConfigValues DefaultValues() {
    ConfigValues v{};
    std::copy(std::begin(highScores), std::end(highScores), v.scores);
    v.effect = everyDevice.values[0];
    v.music = everyDevice.values[1];
    v.digi = everyDevice.values[2];
    v.mouse = static_cast<uint8_t>(everyDevice.values[3]);
    v.joystick = static_cast<uint8_t>(everyDevice.values[4]);
    std::copy(std::begin(movementKeys), std::end(movementKeys), v.movement);
    std::copy(std::begin(buttonKeys), std::end(buttonKeys), v.keys);
    std::copy(std::begin(mouseBindings), std::end(mouseBindings), v.mouseButtons);
    std::copy(std::begin(joystickBindings), std::end(joystickBindings), v.joystickButtons);
    v.view = defaultViewSize;
    v.sensitivityX = v.sensitivityY = defaultSensitivity;
    v.run = v.crosshair = 0;
    return v;
}

// Sets corrected but never clears it, so one flag gathers the result of several calls. A view of
// 30 becomes 21 and sets the flag; a view of 19 passes unchanged.
template <typename T>
void Clamp(T& value, T low, T high, bool& corrected) {
    const T c = std::clamp(value, low, high);
    if (c != value) corrected = true;
    value = c;
}

// A score record drawn on the board: the name text ends inside its bytes,
// the level and episode are ones a game of either kind can reach, and a
// score is never negative.
void ValidateScore(HighScoreEntry& e, bool& corrected) {
    e.name[highScoreNameBytes - 1] = 0;
    if (e.score < 0) {
        e.score = 0;
        corrected = true;
    }
    Clamp<uint16_t>(e.level, 1, highScoreLevelMax, corrected);
    Clamp<uint16_t>(e.episode, 0, highScoreEpisodeMax, corrected);
}

// The choices the file holds for the devices this run may lack, before
// they are fitted to the hardware: what the file keeps for a device that
// is missing now.
DeviceChoices ChoicesOf(const ConfigValues& v) {
    return {{v.effect, v.music, v.digi, v.mouse, v.joystick}};
}

void Validate(ConfigValues& v, bool& corrected) {
    for (HighScoreEntry& e : v.scores) ValidateScore(e, corrected);
    // Values no device has: as if the file had not asked for any.
    if (v.effect < 0 || v.effect > 2) {
        v.effect = Synthesis() ? 2 : 1;
        corrected = true;
    }
    if (v.music < 0 || v.music > 1) {
        v.music = Synthesis() ? 1 : 0;
        corrected = true;
    }
    if (v.digi < 0 || v.digi > 2) {
        v.digi = digiAvailable ? 2 : 0;
        corrected = true;
    }
    v.mouse = v.mouse != 0;
    v.joystick = v.joystick != 0;
    deviceChoices.asked = ChoicesOf(v);
    if ((v.effect == 2 || v.music == 1) && !Synthesis()) {
        v.effect = 1;
        v.music = 0;
    }
    if (v.digi == 2 && !digiAvailable) v.digi = 0;
    v.mouse = v.mouse != 0 && mouseAvailable;
    v.joystick = v.joystick != 0 && IN_HasJoystick();
    // A button bound to no action there is triggers none.
    auto unbindStray = [&corrected](int32_t& b) {
        if (b >= BTN_None && b < buttonCount) return;
        b = BTN_None;
        corrected = true;
    };
    for (int32_t& b : v.mouseButtons) unbindStray(b);
    for (int32_t& b : v.joystickButtons) unbindStray(b);
    Clamp(v.sensitivityX, 0, 9, corrected);
    Clamp(v.sensitivityY, 0, 9, corrected);
    Clamp(v.view, 4, 21, corrected);
    v.run = v.run != 0;
    v.crosshair = v.crosshair != 0;
}

// Takes music before effect, while the file and ConfigValues hold effect first. All three are
// plain ints, so swapped arguments would compile unnoticed.
void ApplySound(int music, int effect, int digi) {
    SD_SelectMusicDevice(music);
    SD_SetSoundMode(effect);
    SD_SelectDigiDevice(digi);
}

void Apply(const ConfigValues& v) {
    std::copy(std::begin(v.scores), std::end(v.scores), highScores);
    mouseEnabled = v.mouse != 0;
    joystickEnabled = v.joystick != 0;
    std::copy(std::begin(v.movement), std::end(v.movement), movementKeys);
    std::copy(std::begin(v.keys), std::end(v.keys), buttonKeys);
    std::copy(std::begin(v.mouseButtons), std::end(v.mouseButtons), mouseBindings);
    std::copy(std::begin(v.joystickButtons), std::end(v.joystickButtons), joystickBindings);
    viewSize = v.view;
    mouseSensitivityX = v.sensitivityX;
    mouseSensitivityY = v.sensitivityY;
    alwaysRun = v.run != 0;
    crosshairOn = v.crosshair != 0;
    ApplySound(v.music, v.effect, v.digi);
    deviceChoices.given = CurrentChoices();
}

}  // namespace

HighScoreTable highScoreTable;
DeviceChoiceMemory deviceChoices;

void Config_ResetDeviceChoices() { deviceChoices = DeviceChoiceMemory{}; }

void Config_DefaultHighScores() { highScoreTable = HighScoreTable{}; }

const char* Config_StatusText(ConfigStatus status) {
    switch (status) {
    case ConfigStatus::Read:
        return "read";
    case ConfigStatus::Missing:
        return "not found";
    case ConfigStatus::TooShort:
        return "too short";
    case ConfigStatus::Partial:
        return "ends early";
    case ConfigStatus::Foreign:
        return "not a settings file";
    }
    return "";
}

ConfigStatus Config_Parse(const uint8_t* data, size_t size, bool* corrected) {
    if (!data) return ConfigStatus::Missing;
    FieldReader r{data, size};
    if (!r.Has(2)) return ConfigStatus::TooShort;
    if (r.U16() != configSignature) return ConfigStatus::Foreign;
    ConfigValues v = DefaultValues();
    const bool whole = Decode(r, v);
    bool fixed = false;
    Validate(v, fixed);
    if (corrected) *corrected = fixed;
    Apply(v);
    return whole ? ConfigStatus::Read : ConfigStatus::Partial;
}

void Config_ApplyDefaults() {
    mouseEnabled = mouseAvailable;
    joystickEnabled = IN_HasJoystick();
    viewSize = defaultViewSize;
    mouseSensitivityX = defaultSensitivity;
    mouseSensitivityY = defaultSensitivity;
    alwaysRun = false;
    crosshairOn = false;
    ApplySound(Synthesis() ? 1 : 0, Synthesis() ? 2 : 1, digiAvailable ? 2 : 0);
    // Without a file, a device this run lacks is kept as a run with it
    // would start.
    deviceChoices.asked = everyDevice;
    deviceChoices.given = CurrentChoices();
}

std::vector<uint8_t> Config_Serialise() {
    std::vector<uint8_t> out;
    out.reserve(configFileBytes);
    Put16(out, configSignature);
    for (const HighScoreEntry& e : highScores) {
        char name[highScoreNameBytes] = {};
        std::memcpy(name, e.name, highScoreNameBytes - 1);
        out.insert(out.end(), name, name + highScoreNameBytes);
        Put32(out, e.score);
        Put16(out, e.level);
        Put16(out, e.episode);
    }
    // A device setting that is still what this run's hardware reduced the
    // player's choice to is stored as the choice: a run without the device
    // does not take it away from the next run that has one.
    const DeviceChoices now = CurrentChoices();
    int32_t stored[deviceChoiceCount];
    for (int i = 0; i < deviceChoiceCount; ++i)
        stored[i] = now.values[i] == deviceChoices.given.values[i] ? deviceChoices.asked.values[i]
                                                                    : now.values[i];
    Put32(out, stored[0]);
    Put32(out, stored[1]);
    Put32(out, stored[2]);
    Put8(out, static_cast<uint8_t>(stored[3]));
    Put8(out, static_cast<uint8_t>(stored[4]));
    Put8(out, 0);
    Put8(out, 0);
    Put32(out, 0);
    for (int32_t k : movementKeys) Put32(out, k);
    for (int32_t k : buttonKeys) Put32(out, k);
    for (int32_t b : mouseBindings) Put32(out, b);
    for (int32_t b : joystickBindings) Put32(out, b);
    Put32(out, viewSize);
    Put32(out, mouseSensitivityX);
    Put32(out, mouseSensitivityY);
    Put8(out, alwaysRun ? 1 : 0);
    Put8(out, crosshairOn ? 1 : 0);
    return out;
}

void Config_Load() {
    const std::string path = ConfigFilePath();
    std::printf("Config file: %s\n", path.c_str());

    // Nothing past the file's own size is of interest; a larger file is
    // read only as far as that.
    const FileReadResult file = SYS_ReadFile(path, configFileBytes + 1);
    ConfigStatus status = ConfigStatus::Missing;
    if (file.ok) {
        bool corrected = false;
        status = Config_Parse(file.bytes.data(), file.bytes.size(), &corrected);
        if (status == ConfigStatus::Partial)
            std::printf("Config file ends early, the settings it lacks keep their defaults\n");
        if ((status == ConfigStatus::Read || status == ConfigStatus::Partial) && corrected)
            std::printf("Config file: out-of-range values were corrected\n");
    }
    if (status != ConfigStatus::Read && status != ConfigStatus::Partial) {
        // Something that is not a file (a directory, a pipe) says what it
        // is; it is never waited on.
        const char* why = file.ok || file.missing ? Config_StatusText(status) : file.error.c_str();
        std::printf("Config file %s, using the defaults\n", why);
        Config_ApplyDefaults();
    }
    // The effects of the chosen device are played from memory.
    CA_LoadEffectSet(effectDevice);
    std::fflush(stdout);
}

// A failed write is only printed; the caller is not told, and the settings in memory stay as they
// are.
void Config_Store() {
    const std::vector<uint8_t> bytes = Config_Serialise();
    const std::string path = ConfigFilePath();
    const FileWriteResult result = SYS_ReplaceFile(path, ByteView(bytes));
    if (!result.ok) {
        std::printf("Config file %s could not be written: %s\n", path.c_str(),
                    result.error.c_str());
        std::fflush(stdout);
    }
}
