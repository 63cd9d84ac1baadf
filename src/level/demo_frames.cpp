/*
 * Reads a demo's header and moves three-byte frames between the play loop and the demo buffer.
 * Playback and recording share one buffer, position and end, so only one demo runs at a time and
 * all three must be set before its first frame.
 */
#include "level/demo_frames.h"

#include <algorithm>

DemoFrames demoFrames;

void Demo_ResetFrames() { demoFrames = DemoFrames{}; }

DemoHeader Demo_ParseHeader(const uint8_t* data, size_t size) {
    if (!data || size < demoHeaderBytes) return {0, 0};
    const uint32_t length = data[1] | (data[2] << 8);
    if (length < demoHeaderBytes) return {data[0], 0};
    // The shorter of data and recorded length sets the limit: length 100 in 50 bytes leaves 46
    // after the header, hence 15 frames and an end of 49.
    const uint32_t available = static_cast<uint32_t>(std::min<size_t>(size, length));
    const uint32_t frames = (available - demoHeaderBytes) / demoFrameBytes;
    return {data[0], demoHeaderBytes + frames * demoFrameBytes};
}

bool Demo_ReadFrame(uint8_t* buttons, int8_t* turn, int8_t* move) {
    if (!demoBuffer || demoPosition + demoFrameBytes > demoEnd) return false;
    *buttons = demoBuffer[demoPosition];
    *turn = static_cast<int8_t>(demoBuffer[demoPosition + 1]);
    *move = static_cast<int8_t>(demoBuffer[demoPosition + 2]);
    demoPosition += demoFrameBytes;
    return true;
}

bool Demo_WriteFrame(uint8_t buttons, int8_t turn, int8_t move) {
    if (!demoBuffer || demoPosition + demoFrameBytes > demoEnd) return false;
    demoBuffer[demoPosition] = buttons;
    demoBuffer[demoPosition + 1] = static_cast<uint8_t>(turn);
    demoBuffer[demoPosition + 2] = static_cast<uint8_t>(move);
    demoPosition += demoFrameBytes;
    // Recording stops while at least 8 bytes remain.
    return demoPosition < demoEnd - 8;
}
