// Reading and writing the settings file, field by field, little-endian.
#include "config/config.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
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

// Expects the reader just past the signature and takes the fields in the order Config_Serialise
// writes them; a change to one must be made in the other. Up to sensitivityX nothing here checks
// the length, so Config_Parse tests the size first.
void Decode(FieldReader& r, ConfigValues& v) {
    for (HighScoreEntry& e : v.scores) {
        std::memcpy(e.name, r.data + r.at, highScoreNameBytes);
        r.at += highScoreNameBytes;
        // The name in the file may fill all its bytes; the forced zero keeps it a terminated
        // string.
        e.name[highScoreNameBytes - 1] = 0;
        e.score = r.S32();
        e.level = r.U16();
        e.episode = r.U16();
    }
    v.effect = r.S32();
    v.music = r.S32();
    v.digi = r.S32();
    v.mouse = r.U8();
    v.joystick = r.U8();
    // Skipped, not read: the movement keys start only after these six bytes.
    r.at += 1 + 1 + 4;  // unused
    for (int32_t& k : v.movement) k = r.S32();
    for (int32_t& k : v.keys) k = r.S32();
    for (int32_t& b : v.mouseButtons) b = r.S32();
    for (int32_t& b : v.joystickButtons) b = r.S32();
    v.view = r.S32();
    v.sensitivityX = r.S32();
    // Older files end here or a little later.
    v.sensitivityY = r.Has(4) ? r.S32() : v.sensitivityX;
    v.run = r.Has(1) ? r.U8() : 0;
    v.crosshair = r.Has(1) ? r.U8() : 0;
}

// Sets corrected but never clears it, so one flag gathers the result of several calls. A view of
// 30 becomes 21 and sets the flag; a view of 19 passes unchanged.
template <typename T>
void Clamp(T& value, T low, T high, bool& corrected) {
    const T c = std::clamp(value, low, high);
    if (c != value) corrected = true;
    value = c;
}

// Sets corrected for values out of range, but not for a device this machine lacks: such a choice
// is replaced without a message, since the file's value was a legal one.
void Validate(ConfigValues& v, bool& corrected) {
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
    if ((v.effect == 2 || v.music == 1) && !Synthesis()) {
        v.effect = 1;
        v.music = 0;
    }
    if (v.digi == 2 && !digiAvailable) v.digi = 0;
    v.mouse = v.mouse != 0 && mouseAvailable;
    v.joystick = v.joystick != 0 && IN_HasJoystick();
    // A button bound to no action there is triggers none.
    auto unbindStray = [&corrected](int32_t& b) {
        // BTN_None itself is a legal binding and is kept without a correction; buttonCount is
        // already one too many.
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

// Takes values that have been through Validate and copies them into the live settings unchecked.
// The array copies need destinations at least as long as the arrays in ConfigValues.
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
}

}  // namespace

HighScoreTable highScoreTable;

void Config_DefaultHighScores() { highScoreTable = HighScoreTable{}; }

const char* Config_StatusText(ConfigStatus status) {
    switch (status) {
    case ConfigStatus::Read:
        return "read";
    case ConfigStatus::Missing:
        return "not found";
    case ConfigStatus::TooShort:
        return "too short";
    case ConfigStatus::Foreign:
        return "not a settings file";
    }
    return "";
}

// Nothing live changes unless the result is Read: the failing returns all come before Apply, and
// they leave *corrected untouched as well.
ConfigStatus Config_Parse(const uint8_t* data, size_t size, bool* corrected) {
    if (!data) return ConfigStatus::Missing;
    FieldReader r{data, size};
    if (!r.Has(2)) return ConfigStatus::TooShort;
    // Tested before the full length, so a short file of another kind is reported as foreign and
    // not as too short.
    if (r.U16() != configSignature) return ConfigStatus::Foreign;
    if (size < configRequiredBytes) return ConfigStatus::TooShort;
    ConfigValues v{};
    Decode(r, v);
    bool fixed = false;
    Validate(v, fixed);
    if (corrected) *corrected = fixed;
    Apply(v);
    return ConfigStatus::Read;
}

// Leaves the high scores, keys and bindings as they are; only the device switches, view size,
// sensitivities, the two options and the sound devices are set.
void Config_ApplyDefaults() {
    mouseEnabled = mouseAvailable;
    joystickEnabled = IN_HasJoystick();
    viewSize = defaultViewSize;
    mouseSensitivityX = defaultSensitivity;
    mouseSensitivityY = defaultSensitivity;
    alwaysRun = false;
    crosshairOn = false;
    ApplySound(Synthesis() ? 1 : 0, Synthesis() ? 2 : 1, digiAvailable ? 2 : 0);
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
    Put32(out, effectDevice);
    Put32(out, musicDevice);
    Put32(out, digiDevice);
    Put8(out, mouseEnabled ? 1 : 0);
    Put8(out, joystickEnabled ? 1 : 0);
    // Six zero bytes in place of the ones Decode skips; without them the fields that follow would
    // be read from the wrong offsets.
    Put8(out, 0);
    Put8(out, 0);
    Put32(out, 0);
    for (int32_t k : movementKeys) Put32(out, k);
    for (int32_t k : buttonKeys) Put32(out, k);
    for (int32_t b : mouseBindings) Put32(out, b);
    for (int32_t b : joystickBindings) Put32(out, b);
    Put32(out, viewSize);
    Put32(out, mouseSensitivityX);
    // From here on the fields are ones that Decode treats as optional, so additions belong at the
    // end.
    Put32(out, mouseSensitivityY);
    Put8(out, alwaysRun ? 1 : 0);
    Put8(out, crosshairOn ? 1 : 0);
    return out;
}

void Config_Load() {
    const std::string path = ConfigFilePath();
    std::printf("Config file: %s\n", path.c_str());

    std::vector<uint8_t> bytes;
    // Stands if the file cannot be opened, whatever the cause, and leads to the defaults below.
    ConfigStatus status = ConfigStatus::Missing;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        // Nothing past the file's own size is of interest; a larger file is
        // read only as far as that.
        bytes.resize(configFileBytes + 1);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A file shorter than the buffer makes read fail, yet gcount still gives the bytes that
        // arrived. Cutting to that count lets Config_Parse judge the real length.
        bytes.resize(static_cast<size_t>(in.gcount()));
        bool corrected = false;
        status = Config_Parse(bytes.data(), bytes.size(), &corrected);
        if (status == ConfigStatus::Read && corrected)
            std::printf("Config file: out-of-range values were corrected\n");
    }
    if (status != ConfigStatus::Read) {
        std::printf("Config file %s, using the defaults\n", Config_StatusText(status));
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
