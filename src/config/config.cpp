#include "config/config.h"

// The settings file is not read or written yet; the defaults stand.

void Config_Load() {}
void Config_Store() {}
