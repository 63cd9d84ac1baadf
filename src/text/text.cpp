// The text state and the start and stop of the user
// services.
#include "text/text.h"

#include "input/key_names.h"
#include "platform/clock.h"

TextState textState;

void US_ResetTextState() { textState = TextState{}; }

namespace {
constexpr auto& userServicesStarted = textState.userServicesStarted;
}

void US_StartUserServices() {
    if (userServicesStarted) return;
    IN_FillKeyNames();
    US_SeedRandom(true);
    userServicesStarted = true;
}

void US_StopUserServices() { userServicesStarted = false; }
