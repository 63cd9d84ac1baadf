// Placeholder until the graphics archive reader is built.
#include "zu_ca/ca_graphics.h"

HuffNode huffmanNodes[255];
PicSize pictureSizes[180];
uint8_t* graphicsChunks[208];

void CA_OpenGraphics() {}
void CA_CloseGraphics() {}
void CA_LoadGraphic(int) {}
void CA_FreeGraphic(int) {}
void CA_DrawFullScreenPicture(int) {}
void HuffmanDecode(const uint8_t*, uint8_t*, uint32_t, const HuffNode*) {}
PicSize PictureSize(int) { return {0, 0}; }
