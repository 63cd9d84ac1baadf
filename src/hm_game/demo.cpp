// Demos: playing the built-in ones, recording one and storing it as a file.
//
// A demo is a 4-byte header (level, total length in bytes as a 16-bit
// little-endian number, a zero byte) and 3-byte frames, each one 4-tic frame
// of controls. While a demo plays or records, the level is built with the
// random index from its fixed start and the play loop runs on fixed frames,
// so that a recording replays identically.
#include <fcntl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "hm_game/hm_game.h"
#include "platform/fatal.h"
#include "playloop/play_loop.h"
#include "sound/sound.h"
#include "text/text.h"
#include "variants/variants.h"
#include "view3d/frame.h"
#include "zu_ca/ca_graphics.h"
#include "zu_ca/ca_maps.h"
#include "zu_vl/zu_vl.h"
#include "variants/graphics_ids.h"

namespace {

// The 40 x 20 grid of 8-pixel cells the text boxes are centred on.
constexpr int gridColumns = 40;
constexpr int gridRows = 20;

void FadeOut() { VL_FadeToColor(0, 255, 0, 0, 0, 30); }
void FadeIn() { VL_FadeToPalette(0, 255, basePalette, 30); }

void OpenPromptBox(int width) {
    US_DrawTextBox((gridColumns - width) / 2, (gridRows - 3) / 2, width, 3);
    printRow = static_cast<uint16_t>(printRow + 6);
}

}  // namespace

namespace {

// Loads built-in demo n and reads its header. False (and the chunk freed)
// when the edition lacks the demo, its header cannot be read or the map
// archive lacks its level.
bool LoadPlayableDemo(int demo, DemoHeader* header) {
    if (demo < 0 || demo >= builtInDemoCount) return false;
    const int logical = firstDemoChunk + demo;
    CA_LoadGraphic(logical);
    const ByteView chunk = CA_GraphicView(logical);
    *header = Demo_ParseHeader(chunk.data, chunk.size);
    if (header->playableEnd == 0 || header->level >= mapCountMax || !mapHeaders[header->level]) {
        CA_FreeGraphic(logical);
        return false;
    }
    return true;
}

}  // namespace

bool Demo_CanPlay(int demo) {
    DemoHeader header;
    if (!LoadPlayableDemo(demo, &header)) return false;
    CA_FreeGraphic(firstDemoChunk + demo);
    return true;
}

int Demo_RunPlayback(int demo) {
    // A demo that cannot be played is passed over as if it had been watched
    // to the end.
    DemoHeader header;
    if (!LoadPlayableDemo(demo, &header)) return 1;
    const int logical = firstDemoChunk + demo;
    Game_BeginNew(1, 0);
    gameProgress.levelIndex = header.level;
    gameProgress.difficulty = 3;
    demoBuffer = graphicsChunks[logical];
    demoPosition = demoHeaderBytes;
    demoEnd = header.playableEnd;

    FadeOut();
    inkColour = 0;
    paperColour = 15;
    DrawPlayScreenAll();
    newGameRequested = false;
    playingDemo = true;
    Level_Build();
    StartLevelMusic();
    PlayLevelLoop();
    const int outcome = playOutcome;

    Demo_ResetFrames();
    CA_FreeGraphic(logical);
    playingDemo = false;
    StopLevelMusic();
    SD_HaltDigitized();
    return outcome;
}

void Demo_Capture() {
    OpenPromptBox(26);
    CA_LoadGraphic(gfxSmallFont);
    activeFont = 0;
    inkColour = 0;
    paperColour = 15;
    const GameVariant& variant = CurrentVariant();
    int limit = 60;
    const char* prompt = "  Demo which level(1-60): ";
    if (variant.isSecondGame) {
        limit = 21;
        prompt = "  Demo which level(1-21): ";
    } else if (variant.isShareware) {
        limit = 10;
        prompt = "  Demo which level(1-10): ";
    }
    US_PrintText(prompt);
    VL_ShowFrame();
    FadeIn();
    char answer[3] = "";
    if (!US_EditLine(printCol, printRow, answer, "", true, 2, 0)) return;
    const int level = std::atoi(answer) - 1;
    if (level < 0 || level >= limit) return;
    // Both games number their maps so that the chosen level is map `level`;
    // a level the archive lacks ends the recording before it starts.
    if (level >= mapCountMax || !mapHeaders[level]) return;

    FadeOut();
    if (variant.isSecondGame) {
        Game_BeginNew(3, 0);
        gameProgress.levelIndex = static_cast<int16_t>(level);
    } else {
        Game_BeginNew(3, level / 10);
        gameProgress.levelIndex = static_cast<int16_t>(level % 10);
    }
    demoBuffer = static_cast<uint8_t*>(std::calloc(demoCaptureBytes, 1));
    if (!demoBuffer) OutOfMemoryAt("src/hm_game", 1063);
    demoBuffer[0] = static_cast<uint8_t>(level);
    demoPosition = demoHeaderBytes;
    demoEnd = demoCaptureBytes;
    recordingDemo = true;

    DrawPlayScreenAll();
    FadeIn();
    newGameRequested = false;
    Level_Build();
    StartLevelMusic();
    VL_ShowFrame();
    dissolveInPending = true;
    PlayLevelLoop();
    playingDemo = false;
    StopLevelMusic();
    FadeOut();
    SD_HaltDigitized();
    Demo_StoreCapture();
}

void Demo_FinishCaptureHeader() {
    recordingDemo = false;
    if (!demoBuffer) return;
    demoBuffer[1] = static_cast<uint8_t>(demoPosition & 0xFF);
    demoBuffer[2] = static_cast<uint8_t>((demoPosition >> 8) & 0xFF);
    demoBuffer[3] = 0;
}

bool Demo_WriteCaptureFile(int digit) {
    if (!demoBuffer || digit < 0 || digit > 9) return false;
    std::string name = demoFileName;
    const size_t mark = name.find('?');
    if (mark != std::string::npos) name[mark] = static_cast<char>('0' + digit);
#ifdef _WIN32
    const int file = _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY, 0644);
#else
    const int file = open(name.c_str(), O_WRONLY | O_CREAT, 0644);
#endif
    if (file < 0) return false;
    bool written = true;
    uint32_t done = 0;
    while (written && done < demoPosition) {
#ifdef _WIN32
        const int n = _write(file, demoBuffer + done, demoPosition - done);
#else
        const ssize_t n = write(file, demoBuffer + done, demoPosition - done);
#endif
        if (n <= 0)
            written = false;
        else
            done += static_cast<uint32_t>(n);
    }
#ifdef _WIN32
    _close(file);
#else
    close(file);
#endif
    return written;
}

void Demo_StoreCapture() {
    Demo_FinishCaptureHeader();
    FadeIn();
    OpenPromptBox(24);
    inkColour = 0;
    paperColour = 15;
    activeFont = 0;
    US_PrintText(" Demo number (0-9): ");
    VL_ShowFrame();
    char answer[2] = "";
    if (US_EditLine(printCol, printRow, answer, "", true, 1, 0) && answer[0] >= '0' &&
        answer[0] <= '9')
        Demo_WriteCaptureFile(answer[0] - '0');
    std::free(demoBuffer);
    Demo_ResetFrames();
}
