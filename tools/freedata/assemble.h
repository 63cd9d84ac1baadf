// Packs the content of a layout into its data files.
#pragma once

#include <string>

#include "freedata/layouts.h"

// Writes every file of the layout into dir. Returns an empty string on
// success, else a message saying what failed.
std::string WriteDataSet(const LayoutInfo& layout, const std::string& dir);
