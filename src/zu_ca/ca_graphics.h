// The Huffman-compressed graphics archive.
#pragma once

#include <cstdint>

struct HuffNode {
    uint16_t childOnZero;
    uint16_t childOnOne;
};

struct PicSize {
    uint16_t width;
    uint16_t height;
};

extern HuffNode huffmanNodes[255];
extern PicSize pictureSizes[180];     // logical 3..182
extern uint8_t* graphicsChunks[208];  // per logical identifier

void CA_OpenGraphics();
void CA_CloseGraphics();
void CA_LoadGraphic(int logical);
void CA_FreeGraphic(int logical);
void CA_DrawFullScreenPicture(int logical);
void HuffmanDecode(const uint8_t* source, uint8_t* destination, uint32_t length,
                   const HuffNode* nodes);
PicSize PictureSize(int logical);
