// Software model of an OPL3 FM synthesis chip (a superset of the OPL2 found
// on AdLib-compatible cards), exact to the sample.
//
// The chip is driven only the way a program drives the card: register writes
// (9-bit address, bit 8 selecting the second register bank) and requests for
// output frames. It runs at its own rate of 49716 Hz and is resampled to the
// caller's rate by linear interpolation. No registers are read back; timers,
// status and interrupts are not modelled.
//
// The model is a plain record that owns no memory and may live in static
// storage. It holds pointers into itself, so it is never copied. It is not
// thread-safe: the caller serialises every call.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint32_t fmNativeRate = 49716;
inline constexpr int fmSlotCount = 36;
inline constexpr int fmChannelCount = 18;
inline constexpr int fmWriteBufferSize = 1024;
// The mix source that is always zero (after the two of each slot).
inline constexpr uint8_t fmMixZero = 2 * fmSlotCount;

enum class FmEnvState : uint8_t { attack = 0, decay = 1, sustain = 2, release = 3 };
enum class FmChannelType : uint8_t { twoOp, fourOpFirst, fourOpSecond, rhythm };

struct FmChip;
struct FmChannel;

// One operator.
struct FmSlot {
    FmChannel* channel = nullptr;
    uint8_t number = 0;

    const int16_t* modulation = nullptr;  // zero word, own feedback or another slot's output
    const FmSlot* modulator = nullptr;    // the other slot, when it is one
    const int16_t* tremolo = nullptr;     // zero word or the chip's tremolo value
    int16_t out = 0;
    int16_t prevOut = 0;
    int16_t feedback = 0;

    // Envelope.
    FmEnvState egState = FmEnvState::release;
    uint16_t egRout = 0x1FF;  // envelope level, 9 bits
    int32_t egOut = 0x1FF;    // total attenuation (level + static + tremolo)
    uint8_t key = 0;          // bit 0 normal key, bit 1 rhythm key
    uint16_t egKsl = 0;       // key-scale attenuation before the KSL shift
    uint16_t staticAtt = 0;   // total level * 4 + key-scale attenuation
    uint8_t ks = 0;           // rate scaling
    uint8_t rateReg[4] = {};  // rate register per envelope state
    uint8_t rateHi[4] = {};
    uint8_t rateLo[4] = {};
    uint8_t rateIndex[4] = {};  // rate_hi * 4 + rate_lo, or 64 for a rate register of 0
    uint8_t fb = 0;             // the channel's feedback
    uint8_t fbShift = 0;        // 9 - feedback, 0 without feedback
    uint16_t fbMask = 0;        // all ones with feedback
    const uint16_t* wave = nullptr;  // the table row of the waveform

    // Phase.
    uint32_t phase = 0;
    uint16_t phaseOut = 0;
    uint32_t phaseInc[8] = {};  // per vibrato position (all equal without vibrato)

    // Register fields.
    uint8_t tremoloOn = 0, vibratoOn = 0, egt = 0, ksr = 0, mult = 0;
    uint8_t ksl = 0, totalLevel = 0;
    uint8_t attack = 0, decay = 0, sustainLevel = 0, release = 0;
    uint8_t waveform = 0;

    // Write generation at which the slot was found idle with inputs that
    // keep it idle until the next register write.
    uint32_t skipTag = 0;
};

// A channel: two slots, or one half of a four-operator pair.
struct FmChannel {
    FmSlot* mod = nullptr;      // modulator slot
    FmSlot* car = nullptr;      // carrier slot (modulator + 3)
    FmChannel* partner = nullptr;
    uint8_t number = 0;
    FmChannelType type = FmChannelType::twoOp;
    uint16_t fnum = 0;  // 10 bits
    uint8_t block = 0;
    uint8_t ksv = 0;
    uint8_t fb = 0;
    uint8_t con = 0;
    uint8_t alg = 0;
    uint16_t maskA = 0, maskB = 0, maskC = 0, maskD = 0;
    // The slot outputs summed for this channel, and the same outputs as the
    // two mixes read them: 2 x slot + 1 for its output in this sample, 2 x
    // slot for the one before (some slots count with their previous output).
    FmSlot* outSlots[4] = {};
    uint8_t outCount = 0;
    uint8_t mixSourcesA[4] = {};
    uint8_t mixSourcesB[4] = {};
};

struct FmWriteEntry {
    uint64_t time = 0;  // native sample at which it is applied
    uint16_t reg = 0;   // 9-bit register, 0x200 while pending
    uint8_t value = 0;
};

struct FmChip {
    FmChip() = default;
    FmChip(const FmChip&) = delete;
    FmChip& operator=(const FmChip&) = delete;

    FmChannel channels[fmChannelCount];
    FmSlot slots[fmSlotCount];
    int16_t zero = 0;

    // Mode registers.
    uint8_t newMode = 0;
    uint8_t noteSelect = 0;
    uint8_t rhythm = 0;
    uint8_t tremoloShift = 4;
    uint8_t vibratoShift = 1;

    // Clocks.
    uint16_t timer = 0;
    uint64_t egTimer = 0;  // 36 bits
    uint8_t egState = 0;   // toggles every sample
    uint8_t egAdd = 0;
    uint8_t egTimerLo = 0;
    uint8_t egTimerWrapped = 0;
    uint8_t tremoloPos = 0;
    int16_t tremoloValue = 0;
    uint8_t tremoloForce = 0;
    uint8_t vibratoPos = 0;

    // Noise and rhythm phase bits.
    uint32_t noise = 1;
    uint8_t hihatNoise = 0, snareNoise = 0;
    uint8_t hihatBit2 = 0, hihatBit3 = 0, hihatBit7 = 0, hihatBit8 = 0;
    uint8_t cymbalBit3 = 0, cymbalBit5 = 0;

    // Mixer.
    int32_t mixB = 0, mixD = 0;  // the previous sample's second-mix sums
    bool listsDirty = true;
    FmChannel* listAC[fmChannelCount] = {};
    FmChannel* listBD[fmChannelCount] = {};
    uint8_t listACCount = 0, listBDCount = 0;
    // The lists without channels whose output slots are all idle until the
    // next write, flattened to four mix sources each (unused ones on
    // fmMixZero) and the channel's two masks; for write generation
    // activeGeneration.
    struct MixEntry {
        uint8_t sources[4];
        uint8_t count;
        uint16_t mask1, mask2;
    };
    MixEntry activeAC[fmChannelCount] = {};
    MixEntry activeBD[fmChannelCount] = {};
    uint8_t activeACCount = 0, activeBDCount = 0;
    uint32_t activeGeneration = 0;
    bool activeSecondOutputs = false;  // some channel feeds output C or D
    // The slots that are not idle until the next write, in slot order, for
    // write generation slotListGeneration.
    uint8_t slotList[fmSlotCount] = {};
    uint8_t slotListCount = 0;
    uint32_t slotListGeneration = 0;
    uint32_t writeGeneration = 1;

    // Resampler.
    int32_t rateRatio = 0;
    int32_t sampleCounter = 0;
    int16_t prevSample[4] = {};
    int16_t curSample[4] = {};

    // Write buffer.
    FmWriteEntry writes[fmWriteBufferSize];
    uint32_t writeRead = 0, writeNext = 0;
    uint64_t nativeCounter = 0;
    uint64_t lastWriteTime = 0;
};

// Clears every register and all state and sets the output rate in Hz.
void FmChip_Reset(FmChip& chip, uint32_t outputRate);
// Queues a register write (register 0x000..0x1FF, value 0..255). It takes
// effect at a later native sample: at least two native samples after the
// previous queued write and never before the sample in which it was queued.
// The 1025th write queued without rendering applies the oldest one at once.
void FmChip_QueueWrite(FmChip& chip, uint16_t reg, uint8_t value);
// Writes `frames` interleaved signed 16-bit stereo frames at the output rate:
// left = output A, right = output B.
void FmChip_Render(FmChip& chip, int16_t* buffer, size_t frames);

// Lower level, for tools and tests: a register write applied at once, and one
// native sample at 49716 Hz with its four outputs A, B, C, D (pending queued
// writes that fall due are applied as in FmChip_Render).
void FmChip_WriteRegister(FmChip& chip, uint16_t reg, uint8_t value);
void FmChip_GenerateSample(FmChip& chip, int16_t out[4]);
