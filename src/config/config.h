// The settings file.
#pragma once

#include "view3d/frame.h"

// The configured 3D view size, 4..21, owned by the view.
inline int& viewSize = viewSizeStep;

void Config_Load();
void Config_Store();
