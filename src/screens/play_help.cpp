// The help the H key brings up during play: the data set's help pages where
// the edition has them, else a page of the controls.
#include "input/input.h"
#include "screens/screens.h"
#include "text/text.h"
#include "variants/variants.h"
#include "zu_ca/ca_graphics.h"
#include "zu_vl/zu_vl.h"
#include "variants/graphics_ids.h"

namespace {

constexpr const char* controlsText =
    "Arrows    walk and turn\n"
    "Alt       sidestep     Shift  run\n"
    "Ctrl      fire         Space  use\n"
    "1 - 4     weapons      Esc    menu\n"
    "M         map          O      map on view\n"
    "H         this page    Pause  pause\n";

void ShowControlsPage() {
    CA_LoadGraphic(gfxSmallFont);
    activeFont = 0;
    VL_FillRectScaled(0, 0, 320, 200, 0);
    US_CentreTextBox(30, 10);
    inkColour = 0;
    paperColour = 15;
    printRow += 4;
    US_CPrintLine("CONTROLS");
    printRow += 4;
    const int left = printCol + 8;
    printCol = left;
    US_PrintText(controlsText);
    VL_ShowFrame();
    VL_FadeToPalette(0, 255, basePalette, 10);
    IN_ForgetKeys();
    IN_AwaitPress();
}

}  // namespace

void ShowPlayHelp() {
    if (CurrentVariant().isSecondGame)
        ShowControlsPage();
    else
        ShowHelpText();
}
