/*
 * Maps slot numbers to files and moves whole slots between disk and the running game. Scanning
 * reads just the leading name bytes of each file into the shared slot table. Writing builds name
 * and game in one buffer before the file is replaced, and reading hands what follows the name to
 * the game reader. Neither updates the slot table, so it shows a new save only after another scan
 * or a change by the caller.
 */
#include "savegame/save_slots.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "level/level_state.h"
#include "options/options.h"
#include "paths/paths.h"
#include "variants/variants.h"

SaveSlots saveSlots;

// Assigns in place, so the references the header binds to the members stay valid.
void Save_ResetSlots() { saveSlots = SaveSlots{}; }

namespace {

// A slot file is small; anything far larger is not one of ours.
constexpr long maxSlotFileBytes = 1 << 20;

// Reads at most limit bytes and still returns true when the file is longer; false means it could
// not be opened or a read failed.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t limit) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    uint8_t chunk[4096];
    bool ok = true;
    while (out.size() < limit) {
        const size_t want = std::min(sizeof chunk, limit - out.size());
        const size_t got = std::fread(chunk, 1, want, f);
        out.insert(out.end(), chunk, chunk + got);
        // A short read is either the end of the file or an error, and ferror tells which.
        if (got < want) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    return ok;
}

}  // namespace

std::string Save_SlotPath(int slot) {
    std::string name = saveGameFileName.empty() ? "savegam?." + fileExtension : saveGameFileName;
    const size_t mark = name.find('?');
    // Yields a single digit, so slot must be 0 to 9; a name without a question mark is used
    // unchanged.
    if (mark != std::string::npos) name[mark] = static_cast<char>('0' + slot);
    const std::string& dir = launchOptions.configDir;
    return dir.empty() ? name : dir + "/" + name;
}

void Save_ScanSlots() {
    for (int slot = 0; slot < saveSlotCount; ++slot) {
        saveSlotUsed[slot] = false;
        std::memset(saveSlotNames[slot], 0, saveNameBytes);
        std::vector<uint8_t> head;
        if (!ReadWholeFile(Save_SlotPath(slot), head, saveNameBytes)) continue;
        saveSlotUsed[slot] = true;
        // Stops one byte early so that the last zero from memset ends the name.
        for (size_t i = 0; i < head.size() && i < saveNameBytes - 1 && head[i] != 0; ++i)
            saveSlotNames[slot][i] = static_cast<char>(head[i]);
    }
}

bool Save_WriteSlot(int slot, const char* name, int iconX, int iconY, std::string* error) {
    std::vector<uint8_t> file(saveNameBytes, 0);
    for (size_t i = 0; i < saveNameBytes - 1 && name[i] != 0; ++i)
        file[i] = static_cast<uint8_t>(name[i]);
    // Appends after the name bytes already in the buffer.
    Save_WriteGame(file, iconX, iconY);
    const FileWriteResult result = SYS_ReplaceFile(Save_SlotPath(slot), {file.data(), file.size()});
    if (!result.ok && error) *error = result.error;
    return result.ok;
}

bool Save_ReadSlot(int slot, int iconX, int iconY) {
    std::vector<uint8_t> file;
    if (!ReadWholeFile(Save_SlotPath(slot), file, maxSlotFileBytes)) return false;
    // A file shorter than its name holds no game: the game reader reports it.
    const size_t skip = std::min<size_t>(file.size(), saveNameBytes);
    return Save_ReadGame({file.data() + skip, file.size() - skip}, iconX, iconY);
}

std::string Save_AutomaticName() {
    char text[saveNameBytes];
    // Both indices count from 0: episode 0, level 1 gives "E1M2", and level 6 gives "MAP07" in the
    // second game.
    const GameProgress& g = gameProgress;
    if (CurrentVariant().isSecondGame)
        std::snprintf(text, sizeof text, "MAP%02d", g.levelIndex + 1);
    else
        std::snprintf(text, sizeof text, "E%dM%d", g.episode + 1, g.levelIndex + 1);
    return text;
}

bool Save_NameLooksAutomatic(const char* name) {
    // The casts matter because toupper and isdigit are undefined for negative char values.
    const auto is = [](char c, char letter) { return std::toupper(static_cast<unsigned char>(c)) == letter; };
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    const size_t n = std::strlen(name);
    if (n == 0) return true;
    // Only the start is compared, so "E1M10" matches too.
    if (n >= 4 && is(name[0], 'E') && digit(name[1]) && is(name[2], 'M') && digit(name[3]))
        return true;
    return n >= 5 && is(name[0], 'M') && is(name[1], 'A') && is(name[2], 'P') && digit(name[3]) &&
           digit(name[4]);
}
