// Level-end, victory and high-score screens, text pages, debug keys.
#pragma once

void ShowRatingScreen();
void DrawScoreBoard();
