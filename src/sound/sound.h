// The sound manager: the audio device, the effect devices (PC speaker and
// AdLib, both synthesised), digitized sounds on mixer channels with stereo
// placement, and AdLib music. Requests come from the game thread; the
// mixer's audio thread runs the streams.
//
// This header is what the game world sees; it names nothing of the audio
// library.
#pragma once

#include <cstdint>

// The device selections, as stored in the settings file, and what the
// opened device offers.
struct SoundState {
    int effectDevice = 0;  // 0 off, 1 PC speaker, 2 AdLib
    int digiDevice = 0;    // 0 off, 1 plain digitized, 2 with stereo placement
    int musicDevice = 0;   // 0 off, 1 AdLib
    // Both false until SD_OpenAudio has opened the device, then both true.
    bool fmAvailable = false;
    bool digiAvailable = false;
};
extern SoundState soundState;
// Puts soundState back to its start values; only while the audio is closed.
void SD_ResetSoundState();

inline constexpr auto& effectDevice = soundState.effectDevice;
inline constexpr auto& digiDevice = soundState.digiDevice;
inline constexpr auto& musicDevice = soundState.musicDevice;
inline constexpr auto& fmAvailable = soundState.fmAvailable;
inline constexpr auto& digiAvailable = soundState.digiAvailable;

// Mixer channels: 0 and 1 are only used by sounds pinned to them, 2..7 are
// the pool for all others.
inline constexpr int mixerChannels = 8;

// Opens the audio device and starts the streams; prints a note and leaves
// sound unavailable when there is no device. Does nothing when started.
void SD_OpenAudio();
// Stops everything and frees the prepared digitized sounds; nothing when
// not started.
void SD_CloseAudio();
bool SD_Started();

// Effect device 0, 1 or 2 (AdLib without the chip becomes the speaker);
// any other value ends the program.
bool SD_SetSoundMode(int mode);
void SD_SelectDigiDevice(int device);
bool SD_SelectMusicDevice(int device);

// Registers the edition's digitized sounds (the tables of digi_map.h) and
// prepares each for the mixer.
void SD_RegisterDigiSounds();
// Resets the logical-sound and channel tables of the digitized sounds.
void SD_ResetDigiTables();
// Builds the list of digitized sounds from the page file's last page, then
// resets the tables above.
void SD_BuildDigiList();
// Converts digitized sound d into a mixer chunk at the device's format.
void SD_PrepareSound(int digi);
// Plays digitized sound d once with the attenuations 0..15 per side; the
// mixer channel used, or -1 when nothing started.
int SD_PlayDigitized(int digi, int left, int right);

// Plays logical sound n (-1 none) at the position queued before. For a
// digitized sound the result is the mixer channel + 1 it started on (0 when
// it did not start); otherwise 0.
int SD_PlaySound(int logicalSound);
// The position (left and right attenuation, 0..15) of the next SD_PlaySound.
void SD_QueuePosition(int left, int right);
// Re-places a playing digitized channel; left and right above 15, or both
// 15, end the program.
void SD_SetPosition(int channel, int left, int right);
void SD_HaltEffects();
void SD_HaltDigitized();
// The logical number of the effect-device sound now playing, 0 for none.
uint16_t SD_CurrentEffect();
// Waits (in 5 ms steps) until no effect plays; returns at once without an
// audio device.
void SD_AwaitEffectEnd();
// Mixer channels (bit per channel) whose placed sound is over since the
// last call: its sound ended, or was cut off by a sound that was not placed
// (a placed one takes the channel over). The audio thread reports ends here
// too; the level forgets these channels' positions on the game thread.
uint8_t SD_TakeFinishedChannels();

// Starts song chunk `chunk` (logical song + 309) at a position in 16-bit
// words (0 from the top) when music is on AdLib; else only stops the song.
void SD_StartMusic(int chunk, int startOffset);
// Stops and silences the song; its position in 16-bit words.
int SD_HaltMusic();
bool SD_MusicPlaying();
// Lets a stopped sequencer run on from where it stopped.
void SD_ResumeSequencer();
