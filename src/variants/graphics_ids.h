// Logical graphics identifiers named by the engine and by the free-data
// generator. The edition's layout table turns a logical number into the
// chunk its graphics archive uses. Names marked "first game" or "second
// game" exist only there; a few numbers hold a different thing in each game
// and carry one name per game.
#pragma once

// ---- Fonts ---------------------------------------------------------------
inline constexpr int gfxSmallFont = 1;  // 10 rows: text pages, messages
inline constexpr int gfxLargeFont = 2;  // 13 rows: menus and message boxes

// ---- Menus ---------------------------------------------------------------
inline constexpr int picMenuBackdrop = 3;  // second game
// Text-page illustrations, first game: 4..17 and 22.
inline constexpr int picFirstIllustration = 4;
inline constexpr int picLastIllustration = 17;
inline constexpr int picExtraIllustration = 22;
// The text-page frame, first game.
inline constexpr int picFrameTop = 18;
inline constexpr int picFrameLeft = 19;
inline constexpr int picFrameRight = 20;
inline constexpr int picFrameBottom = 21;
inline constexpr int picMainMenuTitle = 23;
inline constexpr int picCursor = 24;
inline constexpr int picCursorBlink = 25;
inline constexpr int picBoxEmpty = 26;
inline constexpr int picBoxTicked = 27;
inline constexpr int picEffectsTitle = 28;
inline constexpr int picDigitizedTitle = 29;
inline constexpr int picMusicTitle = 30;
inline constexpr int picDifficultyTitle = 31;  // second game
inline constexpr int picLegend = 32;
inline constexpr int picFirstDifficultyFace = 33;  // + difficulty 0..3
inline constexpr int picSpareFace = 37;            // first game, unused
inline constexpr int picDisk = 38;
inline constexpr int picDiskSpinning = 39;
inline constexpr int picControlTitle = 40;
inline constexpr int picCustomizeTitle = 41;
inline constexpr int picLoadTitle = 42;
inline constexpr int picSaveTitle = 43;
inline constexpr int picFirstEpisode = 44;  // first game, + episode 0..5
inline constexpr int picSpareCrest = 50;    // first game, unused
inline constexpr int picCodePlate = 51;     // first game
// High-score headings, first game.
inline constexpr int picHeadingLevel = 52;
inline constexpr int picHeadingName = 53;
inline constexpr int picHeadingScore = 54;
// First game, unused.
inline constexpr int picSpareSwords = 55;
inline constexpr int picSpareTower = 56;
// Second game: two spare headings of the control menus and the customize
// screen's headings.
inline constexpr int picSpareMovementHeading = 55;
inline constexpr int picSpareActionsHeading = 56;
inline constexpr int picHeadingMouse = 57;
inline constexpr int picHeadingJoystick = 58;
inline constexpr int picHeadingKeyboard = 59;

// ---- Level end and victory (picture group 8) ---------------------------------
inline constexpr int picBreathIn = 60;
inline constexpr int picColon = 61;
inline constexpr int picDigitZero = 62;  // + digit
inline constexpr int picPercent = 72;
inline constexpr int picLetterA = 73;  // + letter
inline constexpr int picExclamation = 99;
inline constexpr int picApostrophe = 100;
inline constexpr int picBreathOut = 101;
inline constexpr int picVictor = 102;

// ---- Full screens ----------------------------------------------------------
// Second game: the title halves, the closing pages and the cast.
inline constexpr int picTitleUpper = 103;
inline constexpr int picTitleLower = 104;
inline constexpr int picClosingBreach = 105;
inline constexpr int picClosingEnd = 106;
inline constexpr int picClosingDebt = 107;
inline constexpr int picFirstCast = 108;  // + 0..5
inline constexpr int castPictures = 6;
// The status bar: 320 x 40 logical pixels, centred at the bottom of the
// display.
inline constexpr int statusBarPicture = 114;
inline constexpr int picTitle = 115;  // first game
inline constexpr int picRatingNotice = 116;
inline constexpr int picCredits = 117;
// Second game: the hidden screen's halves and spare emblems.
inline constexpr int picHiddenUpper = 118;
inline constexpr int picHiddenLower = 119;
inline constexpr int picFirstSpareEmblem = 120;
inline constexpr int picLastSpareEmblem = 125;
inline constexpr int picScoresTitle = 126;
inline constexpr int picSecretLevelMark = 127;  // second game
// Second game: the victory prologue, four frames, and a spare emblem.
inline constexpr int picFirstPrologue = 128;
inline constexpr int prologuePictures = 4;
inline constexpr int picSpareEmblem = 132;

// ---- The status bar (latched) --------------------------------------------
inline constexpr int picWeaponFirst = 133;  // + weapon
inline constexpr int picNoKey = 137;
inline constexpr int picKey1 = 138;
inline constexpr int picKey2 = 139;
inline constexpr int picDigitBlank = 140;
inline constexpr int picDigitFirst = 141;  // + digit
inline constexpr int picFaceFirst = 151;
inline constexpr int picFaceDead = 172;
inline constexpr int picFaceGrin = 173;
inline constexpr int picFaceGod = 174;  // + face frame, second game
inline constexpr int picFaceIdle1 = 177;
inline constexpr int picFaceIdle2 = 178;
inline constexpr int picFaceHeavyHit = 179;
inline constexpr int picFaceVial = 180;
inline constexpr int picPause = 181;
inline constexpr int picGetReady = 182;

// ---- Other chunks ----------------------------------------------------------
inline constexpr int gfxFirstSparePalette = 184;
inline constexpr int gfxLastSparePalette = 185;
// Second game: the palettes of the title, the closing pages (105, 106,
// 107, then the cast 108..113) and the hidden screen.
inline constexpr int gfxTitlePalette = 186;
inline constexpr int gfxBreachPalette = 187;
inline constexpr int gfxEndPalette = 188;
inline constexpr int gfxDebtPalette = 189;
inline constexpr int gfxFirstCastPalette = 190;
inline constexpr int gfxHiddenPalette = 196;
inline constexpr int helpTextChunk = 197;       // first game
inline constexpr int firstEndTextChunk = 202;   // + episode; a spare text in the second game
