#include "startup/signon.h"

// A plain backdrop in each game's colours until the artwork is drawn.
std::vector<uint8_t> BuildSignOnPicture(bool secondGame) {
    std::vector<uint8_t> picture(320 * 200, secondGame ? 152 : 41);
    return picture;
}
