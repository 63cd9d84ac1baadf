// The marked-up texts of the page reader: the help text and the end text
// of each of the six episodes, our own story of the fortress of Harrowmark.
// Pictures are placed with ^G only when the edition holds them.
#include <string>
#include <vector>

#include "freedata/graphics/painters.h"
#include "variants/graphics_ids.h"

namespace gfx {

namespace {

// One page before markup is added. HelpPages, EndPages and SparePages build lists of these, and
// Render joins a list into a single text.
struct Page {
    // Render looks a non-zero id up and uses the entry without a null check, so the id must exist
    // in the layout's game. Taking ids from PictureFor keeps to this.
    int picture;  // illustration beside the text, 0 for none
    bool right;   // picture at the right margin
    std::string text;
};

// Red headings, black text.
const char* const heading = "^C29";
// Styled switches to this after a title. A page without a title has to begin with it itself, as
// the second page in EndPages does.
const char* const body = "^C00";

// The order of wanted is the order of preference: the first id the layout holds wins. If it holds
// none, the result is 0, which Page reads as no picture, so the text still appears without it.
int PictureFor(const LayoutInfo& layout, std::initializer_list<int> wanted) {
    for (int id : wanted)
        if (LayoutHasGraphic(layout, id)) return id;
    return 0;
}

std::string Render(const LayoutInfo& layout, const std::vector<Page>& pages) {
    std::string out;
    for (const Page& p : pages) {
        out += "^P\n";
        // Picture 0 must not reach FindEntry, because the width is read from the entry it returns.
        if (p.picture) {
            const Entry* e = FindEntry(layout.secondGame, p.picture);
            // Both margins are 16 pixels on a 320-pixel screen. A right-hand picture ends at
            // column 304, so one 96 pixels wide starts at 304 - 96 = 208.
            int x = p.right ? 304 - e->width : 16;
            out += "^G24," + std::to_string(x) + "," + std::to_string(p.picture) + "\n";
        }
        out += p.text;
        // The page texts don't end in a newline, so this one puts the next ^P or the closing ^E on
        // a line of its own.
        out += "\n";
    }
    out += "^E\n";
    return out;
}

// The title shares a line with its colour command, while the body colour gets its own line, giving
// "^C29TITLE", "^C00" and then the text.
std::string Styled(const std::string& title, const std::string& text) {
    return std::string(heading) + title + "\n" + body + "\n" + text;
}

std::vector<Page> HelpPages(const LayoutInfo& layout) {
    const std::string p1 = Styled(
        "HARROWMARK",
        "The fortress of Harrowmark has stood on its hill for three hundred years. Its "
        "walls have never fallen and its cellars hold the prisoners of a long war.\n\n"
        "You are Rooke, a scout of the river army, taken on the road and thrown into the "
        "low keep. Tonight the guards are careless. Tonight you leave.");
    const std::string p2 = Styled(
        "MOVING ABOUT",
        "The arrow keys walk and turn. Alt steps sideways, Shift runs.\n\n"
        "Space opens doors, throws the lift switch that ends each floor and pushes "
        "the loose stones of secret rooms.\n\n"
        "Ctrl fires. Keys 1 to 4 choose the dagger, pistol, rifle or gatling gun.");
    const std::string p3 = Styled(
        "STAYING ALIVE",
        "Food and medicine mend your health; ammunition feeds every gun you carry. "
        "Gold and silver keys open the doors of their colour.\n\n"
        "Treasure, secrets and the guards you overcome are counted when a floor is "
        "done, and a quick finish earns a time bonus.\n\n"
        "Escape brings up the options to save, load, change sound and controls.");
    // Each picture has a single candidate, so a layout without it gets that page with text only.
    return {{PictureFor(layout, {picFirstIllustration + 1}), false, p1},
            {PictureFor(layout, {picFirstIllustration}), true, p2},
            {0, false, p3}};
}

// Gives two pages: the title, picture and first text, then the second text alone.
std::vector<Page> EndPages(const LayoutInfo& layout, int episode) {
    struct Story {
        int picture;
        const char* title;
        const char* first;
        const char* second;
    };
    // Indexed by episode from 0. The closing "Next:" lines name the following episode, so the
    // entries can't be reordered without changing the texts.
    static const Story stories[6] = {
        {picFirstIllustration + 9, "OUT OF THE LOW KEEP",
         "The last lock gives and the night air of the outer yard is on your face. Behind "
         "you the alarm bells of the low keep ring for a prisoner who is already gone.\n\n"
         "But the river army is still far away, and the papers you saw on the warden's "
         "table speak of something worse than a prison.",
         "A cart of sealed barrels leaves for the cellars at dawn. You hide among them.\n\n"
         "Next: the Alchemist's Cellars."},
        {picFirstIllustration + 2, "THE CELLARS BURN",
         "The alchemist's furnaces are cold now and his glass lies in pieces on the stone. "
         "Whatever he brewed for the warden will never reach the front.\n\n"
         "In his ledger one name keeps coming back: the Warden of the Tower, who holds the "
         "keys to every gate of Harrowmark.",
         "The stair behind the furnace climbs into the dark.\n\nNext: the Warden's Tower."},
        {picFirstIllustration + 3, "THE TOWER FALLS SILENT",
         "The warden's ring of keys is heavy in your hand. From the top of his tower you "
         "can see the whole fortress, and beyond its walls the camp fires of home.\n\n"
         "You could go now. Yet the great map in the warden's study shows the army's "
         "crossings marked in red.",
         "Someone has to take that map.\n\nNext: the Map Room."},
        {picFirstIllustration + 4, "THE MAP ROOM",
         "You roll the map of the crossings into your coat. Without it the fortress "
         "guns will fire blind when the river army comes.\n\n"
         "Under the map room lie the old galleries, where the builders of Harrowmark "
         "were buried in the walls they raised.",
         "Only the galleries lead out unseen.\n\nNext: the Bone Galleries."},
        {picFirstIllustration + 5, "OUT OF THE GALLERIES",
         "The galleries are behind you and so are their keepers. The way ahead climbs "
         "to the one hall you swore you would never enter: the throne room of the lord "
         "of Harrowmark.\n\n"
         "His crown is the seal on every order the fortress gives.",
         "Take the crown and Harrowmark stands still.\n\nNext: the Crown of Harrowmark."},
        {picFirstIllustration + 6, "HARROWMARK STANDS STILL",
         "The crown is yours and with it the fortress. Its gates open at dawn, not for "
         "an army but for one tired scout walking down the hill.\n\n"
         "The river army finds the crossings safe, the cellars empty and the prisoners "
         "free.",
         "They will sing about the night Harrowmark fell to one pair of boots.\n\n"
         "Thank you for playing."},
    };
    // The remainder wraps large numbers, so episode 6 shows story 0 again. A negative episode
    // would give a negative index, so it must be 0 or more.
    const Story& s = stories[episode % 6];
    // The story's own illustration comes first, with picFirstIllustration + 8 as the shared
    // fallback.
    int pic = PictureFor(layout, {s.picture, picFirstIllustration + 8});
    // Odd episodes put the picture at the right and even ones at the left.
    return {{pic, episode % 2 == 1, Styled(s.title, s.first)},
            {0, false, std::string(body) + "\n" + s.second}};
}

std::vector<Page> SparePages() {
    const std::string p = Styled(
        "CINDERVAULT",
        "The vault keeps no pages of text. This one is here for the curious: the fire "
        "below the vault is out, and the way home is open.");
    return {{0, false, p}};
}

}  // namespace

// The id matters only for the first game; the second gets the same page for every id. Any id but
// helpTextChunk counts as an end text, so firstEndTextChunk + 2 selects episode 2, "THE TOWER
// FALLS SILENT".
std::vector<uint8_t> BuildTextPage(const LayoutInfo& layout, int id) {
    std::string text;
    if (layout.secondGame)
        text = Render(layout, SparePages());
    else if (id == helpTextChunk)
        text = Render(layout, HelpPages(layout));
    else
        text = Render(layout, EndPages(layout, id - firstEndTextChunk));
    // No terminating zero is added; the text ends with the ^E line.
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace gfx
