// The frames of a demo being played back or recorded, and its header. The
// campaign loads and stores demos; the play loop reads and writes frames.
#pragma once

#include <cstddef>
#include <cstdint>

// Header bytes before the first frame, and the bytes of one frame.
inline constexpr uint32_t demoHeaderBytes = 4;
inline constexpr uint32_t demoFrameBytes = 3;
// The recording buffer.
inline constexpr uint32_t demoCaptureBytes = 8192;
// The built-in demos are graphics chunks from this logical identifier on.
inline constexpr int firstDemoChunk = 198;
inline constexpr int builtInDemoCount = 4;

// The demo being played or recorded: demoBuffer[demoPosition] is the next
// frame; demoEnd is where playback stops (always a whole number of frames
// after the header) or, while recording, the end of the buffer.
struct DemoFrames {
    // A built-in demo's graphics chunk, or the recording buffer (which the
    // recorder allocates and frees); null when no demo runs.
    uint8_t* demoBuffer = nullptr;
    uint32_t demoPosition = 0;
    uint32_t demoEnd = 0;
};
extern DemoFrames demoFrames;
// No demo: the buffer forgotten (not freed) and both positions 0.
void Demo_ResetFrames();

inline constexpr auto& demoBuffer = demoFrames.demoBuffer;
inline constexpr auto& demoPosition = demoFrames.demoPosition;
inline constexpr auto& demoEnd = demoFrames.demoEnd;

// The next played-back frame; false (nothing read) at the end of the demo.
bool Demo_ReadFrame(uint8_t* buttons, int8_t* turn, int8_t* move);
// Appends a recorded frame. False when the recording must end: the write
// position has come within 8 bytes of the buffer's end (or there was no
// room for the frame at all).
bool Demo_WriteFrame(uint8_t buttons, int8_t turn, int8_t move);
// Header fields of demo data of the given size: the level byte and the
// number of bytes that playback may read (header included; 0 when the
// header cannot be read). Frames past the recorded length or past the data
// are not played; a partial last frame is dropped.
struct DemoHeader {
    uint8_t level;
    uint32_t playableEnd;
};
DemoHeader Demo_ParseHeader(const uint8_t* data, size_t size);
