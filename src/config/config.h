// The settings file.
#pragma once

extern int viewSize;  // configured 3D view size, 4..21

void Config_Load();
void Config_Store();
