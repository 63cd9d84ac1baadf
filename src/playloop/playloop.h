// The per-frame play loop.
#pragma once

void BuildFlashPalettes();
