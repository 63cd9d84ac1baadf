// Placeholder until the audio archive reader is built.
#include "zu_ca/ca_audio.h"

void CA_OpenAudio() {}
void CA_CloseAudio() {}
uint32_t CA_FetchAudio(int) { return 0; }
void CA_LoadEffectSet() {}
void CA_DropAudio(int) {}
