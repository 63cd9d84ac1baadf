// The six data editions and the tables that translate the engine's logical
// identifiers into the numbers each edition's files use.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

// A translation table: logical (or stored) identifier -> number in the
// files, -1 where the edition lacks it.
using LayoutTable = std::span<const int16_t>;

inline constexpr int graphicsIds = 208;
inline constexpr int soundIds = 103;
inline constexpr int musicIds = 38;
inline constexpr int spriteIds = 534;
inline constexpr int stateIds = 442;
inline constexpr int pictureGroupCount = 10;

// The audio identifier ranges: PC speaker, FM, digitized placeholders, songs.
inline constexpr int audioPcBase = 0;
inline constexpr int audioFmBase = 103;
inline constexpr int audioDigiBase = 206;
inline constexpr int audioMusicBase = 309;
inline constexpr int audioIds = audioMusicBase + musicIds;

// Logical graphics identifiers that the archive code treats specially.
inline constexpr int gfxFirstPicture = 3;
inline constexpr int gfxLastPicture = 182;
inline constexpr int gfxTiles8 = 183;

struct GameVariant {
    const char* displayName;
    const char* layoutId;
    const char* dataExtension;
    bool isSecondGame;
    bool isDemoEdition;
    bool isShareware;
    int32_t graphicsChunkCount;
    int32_t soundCount;
    LayoutTable graphicsMap;
    LayoutTable soundMap;
    LayoutTable musicMap;
    LayoutTable spriteMap;
    std::array<std::span<const int16_t>, pictureGroupCount> pictureGroups;  // empty = absent
    int16_t latchFirst;
    int16_t latchLast;
    LayoutTable stateToSaved;
    LayoutTable savedToState;
    LayoutTable savedToSprite;
    int32_t savedStateCount;
    int32_t savedSpriteCount;
};

inline constexpr int variantCount = 6;
extern const GameVariant gameVariants[variantCount];

// The chosen edition; index 0 until discovery sets it.
const GameVariant& CurrentVariant();
int CurrentVariantIndex();
void SetCurrentVariant(int index);

// Table lookups; any identifier outside a table reads as -1.
int LayoutLookup(LayoutTable table, int id);
int GraphicsChunkOf(int logical);
int AudioChunkOf(int logical);
int SpriteNumberOf(int logical);  // spriteMap entry, -1 when absent

// Number of graphics-header offsets the current edition's file should hold.
// headerReduction is set by the per-variant settings (3 for hm3, 5 for a
// shareware edition, else 0).
int ExpectedGraphicsOffsets();

// The chosen edition and the settings applied after the choice, for the
// session.
struct VariantState {
    int currentVariant = 0;  // index into gameVariants
    int graphicsHeaderReduction = 0;
    int disabledEntryColour = 43;  // control-panel colour of a disabled entry
    std::array<std::string, 9> quitMessages;
    std::array<bool, 6> episodeAvailable = {true, false, false, false, false, false};
    std::string saveGameFileName;  // "savegam?." + extension
    std::string demoFileName;      // "DEMO?." + extension
};
extern VariantState variantState;
// Puts variantState back to its start values (the first edition, nothing
// applied).
void ResetVariantState();

inline constexpr auto& graphicsHeaderReduction = variantState.graphicsHeaderReduction;
inline constexpr auto& disabledEntryColour = variantState.disabledEntryColour;
inline constexpr auto& quitMessages = variantState.quitMessages;
inline constexpr auto& episodeAvailable = variantState.episodeAvailable;
inline constexpr auto& saveGameFileName = variantState.saveGameFileName;
inline constexpr auto& demoFileName = variantState.demoFileName;

// Prints "Game layout: %s\n" and applies the settings for the chosen variant
// and data set (baseExtension is "hm6", "hm3", ... ; fileExt may be a
// mission's "cv1".."cv3").
void ApplyVariantSettings(const std::string& baseExtension, const std::string& fileExt);

// Quit messages of each game.
extern const std::array<const char*, 9> firstGameQuitMessages;
extern const std::array<const char*, 9> secondGameQuitMessages;
