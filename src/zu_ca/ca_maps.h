// The map archive: header file and the compressed map file.
#pragma once

#include <cstdint>

inline constexpr int mapCountMax = 60;
inline constexpr int mapSide = 64;

struct MapHeader {
    int32_t planeOffset[3];
    uint16_t planeBytes[3];
    uint16_t width, height;
    char name[16];
};

extern uint16_t runMarker;
extern MapHeader* mapHeaders[mapCountMax];  // nullptr for absent maps
extern uint16_t* mapPlanes[2];              // 64 x 64 words each, [y * 64 + x]
extern int currentMapNumber;

void CA_OpenMaps();
void CA_CloseMaps();
void CA_LoadMapPlanes(int map);
void NearFarExpand(const uint8_t* source, uint16_t* destination, int32_t length);
void ExpandWordRuns(const uint16_t* source, uint16_t* destination, int32_t length, uint16_t tag);
