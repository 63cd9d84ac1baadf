// The text state and the start and stop of the user
// services.
#include "text/text.h"

#include "input/key_names.h"
#include "platform/clock.h"

int activeFont = 0;
uint8_t inkColour = 0;
uint8_t paperColour = 15;
int penX = 0, penY = 0;
uint16_t textBoxX = 0, textBoxY = 0, textBoxW = 320, textBoxH = 160;
uint16_t printCol = 0, printRow = 0;

namespace {
bool userServicesStarted = false;
}

void US_StartUserServices() {
    if (userServicesStarted) return;
    IN_FillKeyNames();
    US_SeedRandom(true);
    userServicesStarted = true;
}

void US_StopUserServices() { userServicesStarted = false; }
