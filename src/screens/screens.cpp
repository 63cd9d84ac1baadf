#include "screens/screens.h"

// These screens do not exist yet.
void ShowRatingScreen() {}
void DrawScoreBoard() {}
