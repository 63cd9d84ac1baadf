// Placeholder until text and line input are built.
#include "text/text.h"

int activeFont = 0;
uint8_t inkColour = 0;
uint8_t paperColour = 15;
int penX = 0, penY = 0;
uint16_t textBoxX = 0, textBoxY = 0, textBoxW = 320, textBoxH = 160;
uint16_t printCol = 0, printRow = 0;
const uint8_t randomTable[256] = {};
int randomIndex = 0;

void VH_MeasureText(const char*, uint16_t* w, uint16_t* h) { *w = *h = 0; }
void VH_DrawText(const char*) {}
void US_PrintText(const char*) {}
void US_CPrintLine(const char*) {}
void US_PrintCentredBox(const char*) {}
void US_PrintInt(int32_t) {}
void US_PrintUInt(uint32_t) {}
void US_DrawTextBox(int, int, int, int) {}
void US_CentreTextBox(int, int) {}
void US_ResetTextBox() {}
bool US_EditLine(int, int, char*, const char*, bool, int, int) { return false; }
char US_CycleChar(char c, int) { return c; }
uint8_t US_NextRandom() { return 0; }
void US_SeedRandom(bool) {}
void US_StartUserServices() {}
void US_StopUserServices() {}
