// The audio archive: PC-speaker and FM effects and FM songs.
#pragma once

#include <cstdint>

void CA_OpenAudio();
void CA_CloseAudio();
uint32_t CA_FetchAudio(int logical);
void CA_LoadEffectSet();
void CA_DropAudio(int logical);
