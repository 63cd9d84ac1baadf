#include "zu_ca/zu_ca.h"

void CA_Shutdown() {
    CA_CloseMaps();
    CA_CloseGraphics();
    CA_CloseAudio();
}
