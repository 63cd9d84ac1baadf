// The four built-in demos: scripted walks through the first four maps,
// turning, opening doors and firing, about half a minute each.
#include "freedata/graphics/painters.h"
#include "zu_ca/ca_graphics_writer.h"

namespace gfx {

namespace {

// Button bits of a demo frame.
constexpr uint8_t fire = 1 << 0;
constexpr uint8_t sprint = 1 << 2;
constexpr uint8_t use = 1 << 3;

// A run of identical frames: turn (positive is to the right) and move
// (negative is forward), per tic.
struct Step {
    int frames;
    uint8_t buttons;
    int turn;
    int move;
};

const std::vector<Step>& Script(int demo) {
    static const std::vector<Step> scripts[4] = {
        {{20, 0, 0, 0},    {40, 0, 0, -35},  {10, use, 0, 0},   {30, 0, 0, -35},
         {18, 0, 35, 0},   {50, sprint, 0, -70}, {6, fire, 0, 0}, {10, 0, 0, 0},
         {6, fire, 0, 0},  {20, 0, -35, 0},  {40, 0, 0, -35},   {10, use, 0, 0},
         {60, 0, 0, -35},  {36, 0, 35, 0},   {40, 0, 0, -35},   {8, use, 0, 0},
         {30, 0, 0, -35},  {18, 0, -35, 0},  {80, 0, 0, -35},   {20, 0, 0, 0}},
        {{16, 0, 0, 0},    {18, 0, -35, 0},  {60, 0, 0, -35},   {10, use, 0, 0},
         {40, 0, 0, -35},  {6, fire, 0, 0},  {12, 0, 0, 0},     {6, fire, 0, 0},
         {18, 0, 35, 0},   {70, sprint, 0, -70}, {10, use, 0, 0}, {36, 0, -35, 0},
         {50, 0, 0, -35},  {10, use, 0, 0},  {50, 0, 0, -35},   {18, 0, 35, 0},
         {60, 0, 0, -35},  {30, 0, 0, 0}},
        {{24, 0, 0, 0},    {50, 0, 0, -35},  {9, 0, 35, 0},     {9, 0, -35, 0},
         {10, use, 0, 0},  {50, 0, 0, -35},  {18, 0, 35, 0},    {8, fire, 0, 0},
         {40, 0, 0, -35},  {10, use, 0, 0},  {40, sprint, 0, -70}, {36, 0, 35, 0},
         {60, 0, 0, -35},  {18, 0, -35, 0},  {60, 0, 0, -35},   {10, use, 0, 0},
         {40, 0, 0, -35},  {20, 0, 0, 0}},
        {{12, 0, 0, 0},    {18, 0, 35, 0},   {40, 0, 0, -35},   {10, use, 0, 0},
         {50, sprint, 0, -70}, {6, fire, 0, 0}, {6, 0, 0, 0},   {6, fire, 0, 0},
         {18, 0, -35, 0},  {50, 0, 0, -35},  {10, use, 0, 0},   {36, 0, 35, 0},
         {70, 0, 0, -35},  {18, 0, 35, 0},   {50, 0, 0, -35},   {10, use, 0, 0},
         {60, 0, 0, -35},  {24, 0, 0, 0}},
    };
    return scripts[demo & 3];
}

}  // namespace

std::vector<uint8_t> BuildDemo(const LayoutInfo&, int id) {
    int demo = id - gfxFirstDemo;
    std::vector<DemoFrame> frames;
    for (const Step& s : Script(demo))
        for (int i = 0; i < s.frames; ++i)
            frames.push_back(DemoFrame{s.buttons, static_cast<int8_t>(s.turn), static_cast<int8_t>(s.move)});
    // Demo n plays map n of the first episode.
    return BuildDemoChunk(static_cast<uint8_t>(demo), frames);
}

}  // namespace gfx
