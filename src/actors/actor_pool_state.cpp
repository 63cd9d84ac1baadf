#include "actors/actors.h"

ActorObj objlist[objlistSize];
ActorObj* playerActor = &objlist[0];
ActorObj* listTail = nullptr;
ActorObj* freeActors = nullptr;
ActorObj* lastSpawned = nullptr;
int actorCount = 0;
ActorObj* actorCursor = nullptr;
uint8_t playerMadeNoise = 0;
int32_t playerFineX = 0;
int32_t playerFineY = 0;
