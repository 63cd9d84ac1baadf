// Placeholder until the map archive reader is built.
#include "zu_ca/ca_maps.h"

uint16_t runMarker = 0;
MapHeader* mapHeaders[mapCountMax];
uint16_t* mapPlanes[2];
int currentMapNumber = -1;

void CA_OpenMaps() {}
void CA_CloseMaps() {}
void CA_LoadMapPlanes(int) {}
void NearFarExpand(const uint8_t*, uint16_t*, int32_t) {}
void ExpandWordRuns(const uint16_t*, uint16_t*, int32_t, uint16_t) {}
