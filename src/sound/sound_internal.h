// The sound manager's internals, for the offline renderer and the tests.
#pragma once

#include <cstdint>

struct SoundStreams;
struct Mix_Chunk;

// The streams the mixer's hooks run.
SoundStreams& SD_Streams();
// soundToDigi and digiChannelPin entries (-1 outside the tables).
int SD_DigiOfSound(int sound);
int SD_ChannelPinOf(int digi);
// The prepared mixer chunk of a digitized sound (an empty one when not
// prepared), nullptr outside 0..102.
const Mix_Chunk* SD_PreparedChunk(int digi);

// Whether SD_BuildDigiList has run since the page file's sounds were last
// forgotten.
bool SD_DigiListBuilt();
void SD_MarkDigiListMissing();
