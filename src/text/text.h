// Fonts, text printing, text windows, line input and the random table.
#pragma once

#include <cstdint>
#include <string>

extern int activeFont;
extern uint8_t inkColour;
extern uint8_t paperColour;
extern int penX, penY;
extern uint16_t textBoxX, textBoxY, textBoxW, textBoxH;
extern uint16_t printCol, printRow;
extern const uint8_t randomTable[256];
extern int randomIndex;

void VH_MeasureText(const char* text, uint16_t* width, uint16_t* height);
void VH_DrawText(const char* text);
void US_PrintText(const char* text);
void US_CPrintLine(const char* text);
void US_PrintCentredBox(const char* text);
void US_PrintInt(int32_t n);
void US_PrintUInt(uint32_t n);
void US_DrawTextBox(int x, int y, int width, int height);
void US_CentreTextBox(int width, int height);
void US_ResetTextBox();
bool US_EditLine(int x, int y, char* result, const char* initial, bool escapeAllowed,
                 int maxChars, int maxWidth);
char US_CycleChar(char c, int direction);
uint8_t US_NextRandom();
void US_SeedRandom(bool randomize);
void US_StartUserServices();
void US_StopUserServices();
