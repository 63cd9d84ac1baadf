// Spawn routines of the enemies, called by the object-plane scan of level
// set-up with the tile and, where named, a direction d (0 east, 1 north,
// 2 west, 3 south). `which` is the enemy type, the column of the hit-point
// table: 0 rifleman, 1 lieutenant, 2 trooper, 3 hound, 8 abomination for the
// soldiers; 9..12 the four wisps. Each enemy counts toward the level's
// total unless a saved game is being restored; the corpse does not.
#pragma once

void SpawnStandingSoldier(int which, int x, int y, int d);
void SpawnPatrolSoldier(int which, int x, int y, int d);
void SpawnCorpse(int x, int y);
void SpawnWisp(int which, int x, int y);
void SpawnWraith(int x, int y);
void SpawnSovereign(int x, int y);
void SpawnJailer(int x, int y);
void SpawnBrawler(int x, int y);
void SpawnGrenadier(int x, int y);
void SpawnImpostor(int x, int y);
void SpawnColonel(int x, int y);
void SpawnJuggernaut(int x, int y);
void SpawnQuartermaster(int x, int y);
void SpawnAlchemist(int x, int y);
void SpawnWarden(int x, int y);
void SpawnGatlingChief(int x, int y);
void SpawnBombardier(int x, int y);
// The first game's victory runner, one tile south of the player, running
// north along the arrows.
void SpawnEscapee();
