/*
 * Holds the shared read buffer and closes maps, graphics and audio together.
 */
#include "zu_ca/zu_ca.h"

uint8_t caScratch[caScratchSize];

void CA_Shutdown() {
    CA_CloseMaps();
    CA_CloseGraphics();
    CA_CloseAudio();
}
