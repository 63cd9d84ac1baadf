// Placeholder campaign screens: nothing is shown yet.
#include "screens/campaign_screens.h"

void ShowGetReady() {}
void ShowLevelTally() {}
void ShowVictory() {}
void EnterHighScore(int32_t, int) {}
