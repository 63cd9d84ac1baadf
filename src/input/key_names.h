// The names of keys as the settings menus show them.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

// Key code -> name; filled once at start-up by IN_FillKeyNames.
extern std::unordered_map<int32_t, std::string> keyNames;

// Fills keyNames (again from scratch when called twice).
void IN_FillKeyNames();
// The name of a key code, or "?" when it has none.
const char* IN_KeyName(int32_t code);
