// Contact sheets of a layout's content, so a person can look at the whole
// set at once.
#pragma once

#include <string>

#include "freedata/layouts.h"

// Writes walls.png, sprites.png, pictures.png and maps.png into dir.
// Returns an empty string on success, else what failed.
std::string WritePreview(const LayoutInfo& layout, const std::string& dir);
