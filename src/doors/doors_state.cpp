#include "doors/doors.h"

StaticObj staticList[staticListSize];
StaticObj* laststatobj = staticList;

uint16_t pushTics = 0;
uint16_t pushOffset = 0;
uint16_t pushX = 0;
uint16_t pushY = 0;
uint8_t pushDir = 0;
uint8_t pushTile = 0;
