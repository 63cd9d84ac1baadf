// The key-name table: SDL key codes and the short names the menus print.
#include "input/key_names.h"

#include "input/input.h"

std::unordered_map<int32_t, std::string> keyNames;

namespace {

struct NamedKey {
    int32_t code;
    const char* name;
};

// In the order they are added; a later entry for a code replaces an earlier
// one (Return is listed as "Enter" first).
constexpr NamedKey namedKeys[] = {
    {0, "None"},
    {13, "Enter"},
    {0x40000052, "Up"}, {0x40000051, "Down"}, {0x4000004F, "Right"}, {0x40000050, "Left"},
    {0x40000049, "Ins"}, {0x4000004A, "Home"}, {0x4000004D, "End"}, {0x4000004B, "PgUp"},
    {0x4000004E, "PgDn"},
    {0x4000003A, "F1"}, {0x4000003B, "F2"}, {0x4000003C, "F3"}, {0x4000003D, "F4"},
    {0x4000003E, "F5"}, {0x4000003F, "F6"}, {0x40000040, "F7"}, {0x40000041, "F8"},
    {0x40000042, "F9"}, {0x40000043, "F10"}, {0x40000044, "F11"}, {0x40000045, "F12"},
    {0x40000068, "F13"}, {0x40000069, "F14"}, {0x4000006A, "F15"}, {0x4000006B, "F16"},
    {0x4000006C, "F17"}, {0x4000006D, "F18"}, {0x4000006E, "F19"},
    {0x40000053, "NumLk"}, {0x40000039, "CapsLk"}, {0x40000047, "ScrlLk"},
    {0x400000E5, "RShft"}, {0x400000E1, "Shift"}, {0x400000E4, "RCtrl"}, {0x400000E0, "LCtrl"},
    {0x400000E6, "RAlt"}, {0x400000E2, "Alt"}, {0x400000E7, "RMeta"}, {0x400000E3, "LMeta"},
    {0x40000046, "PrtSc"},
    {8, "BkSp"}, {9, "Tab"},
    {0x40000048, "Pause"},
    {27, "Esc"}, {32, "Space"},
};

}  // namespace

void IN_FillKeyNames() {
    keyNames.clear();
    for (const NamedKey& k : namedKeys) keyNames[k.code] = k.name;
    // Keys named by their own character: "!" to "@" without "%", the letters
    // in upper case, the brackets and the backslash.
    auto own = [](int32_t c) { return std::string(1, static_cast<char>(c)); };
    for (int32_t c = '!'; c <= '@'; ++c)
        if (c != '%') keyNames[c] = own(c);
    for (int32_t c = 'a'; c <= 'z'; ++c) keyNames[c] = own(c - 32);
    for (int32_t c = '['; c <= ']'; ++c) keyNames[c] = own(c);
    keyNames[wheelUpKey] = "MWUP";
    keyNames[wheelDownKey] = "MWDN";
    keyNames[13] = "Return";
}

const char* IN_KeyName(int32_t code) {
    auto it = keyNames.find(code);
    return it == keyNames.end() ? "?" : it->second.c_str();
}
