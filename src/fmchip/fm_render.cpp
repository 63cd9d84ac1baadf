// Native samples of the FM chip model (slots, noise, mixes, the low
// frequency oscillators and the envelope clock) and the resampler to the
// output rate.
//
// Samples are made in blocks that end where the next queued write falls
// due, so that no register changes inside a block. The chip's clocks are
// stepped for the whole block first; then each slot runs through the block
// on its own, its state in locals, with the outputs of the slots before it
// at hand for its modulation; then the mixes sum the block. The order of the
// slots within a sample is kept: a slot is only modulated by a slot with a
// lower number, and the three percussion slots that read each other's phase
// bits run side by side, sample by sample.
#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fmchip/fm_tables.h"
#include "fmchip/fmchip.h"

namespace {

#define FM_INLINE inline __attribute__((always_inline))
#define FM_INLINE_LAMBDA __attribute__((always_inline))

constexpr int maxBlock = fmMaxBlock;
constexpr int hihatSlot = 13, snareSlot = 16, cymbalSlot = 17;
constexpr uint64_t rhythmSlots = (1ull << hihatSlot) | (1ull << snareSlot) | (1ull << cymbalSlot);

inline int16_t Clamp16(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767));
}

void RebuildLists(FmChip& chip) {
    chip.listACCount = chip.listBDCount = 0;
    for (FmChannel& ch : chip.channels) {
        for (int i = 0; i < ch.outCount; ++i) {
            // Output A is summed before slots 15 and up have their new
            // outputs; output B after all but the last three.
            FmSlot* s = ch.outSlots[i];
            ch.mixSourcesA[i] = static_cast<uint8_t>(2 * s->number + (s->number < 15 ? 1 : 0));
            ch.mixSourcesB[i] = static_cast<uint8_t>(2 * s->number + (s->number < 33 ? 1 : 0));
        }
        if (ch.outCount == 0) continue;
        if (ch.maskA || ch.maskC) chip.listAC[chip.listACCount++] = &ch;
        if (ch.maskB || ch.maskD) chip.listBD[chip.listBDCount++] = &ch;
    }
    chip.listsDirty = false;
}

// The noise register `samples` native samples on (at most fmMaxBlock).
inline uint32_t JumpNoise(uint32_t n, int samples) {
    uint32_t to = 0;
    for (int b = 0; b < 23; ++b)
        if ((n >> b) & 1) to ^= fmTables.noiseJump[samples][b];
    return to;
}

// The chip's clocks, stepped through a block in locals (stepping them in
// the chip record makes each sample's reads wait on the last sample's byte
// stores).
struct ClockState {
    uint16_t timer;
    uint64_t egTimer;
    uint8_t egState, egAdd, egTimerLo, egTimerWrapped;
    uint8_t tremoloPos, tremoloForce, tremoloShift, vibratoPos;
    int16_t tremoloValue;

    explicit ClockState(const FmChip& c)
        : timer(c.timer), egTimer(c.egTimer), egState(c.egState), egAdd(c.egAdd), egTimerLo(c.egTimerLo),
          egTimerWrapped(c.egTimerWrapped), tremoloPos(c.tremoloPos), tremoloForce(c.tremoloForce),
          tremoloShift(c.tremoloShift), vibratoPos(c.vibratoPos), tremoloValue(c.tremoloValue) {}
    void StoreInto(FmChip& c) const {
        c.timer = timer;
        c.egTimer = egTimer;
        c.egState = egState;
        c.egAdd = egAdd;
        c.egTimerLo = egTimerLo;
        c.egTimerWrapped = egTimerWrapped;
        c.tremoloPos = tremoloPos;
        c.tremoloForce = tremoloForce;
        c.vibratoPos = vibratoPos;
        c.tremoloValue = tremoloValue;
    }
};

inline void StepClocks(ClockState& chip) {
    bool tremoloStep = (chip.timer & 0x3F) == 0x3F;
    if (tremoloStep) chip.tremoloPos = chip.tremoloPos == 209 ? 0 : static_cast<uint8_t>(chip.tremoloPos + 1);
    if (tremoloStep || chip.tremoloForce) {
        int pos = chip.tremoloPos;
        chip.tremoloValue = static_cast<int16_t>((pos <= 104 ? pos : 210 - pos) >> chip.tremoloShift);
        chip.tremoloForce = 0;
    }
    if ((chip.timer & 0x3FF) == 0x3FF) chip.vibratoPos = (chip.vibratoPos + 1) & 7;
    ++chip.timer;

    if (chip.egState) {
        uint64_t low = chip.egTimer & 0x1FFF;
        chip.egAdd = low ? static_cast<uint8_t>(__builtin_ctzll(low) + 1) : 0;
        chip.egTimerLo = static_cast<uint8_t>(chip.egTimer & 3);
    }
    if (chip.egState || chip.egTimerWrapped) {
        if (chip.egTimer == 0xFFFFFFFFFull) {
            chip.egTimer = 0;
            chip.egTimerWrapped = 1;
        } else {
            ++chip.egTimer;
            chip.egTimerWrapped = 0;
        }
    }
    chip.egState ^= 1;
}

// What the slots read from the chip's clocks, sample by sample through a
// block.
struct Clocks {
    const uint8_t* shifts[maxBlock];  // envelope shift per rate index
    int16_t tremolo[maxBlock];
    uint8_t vibrato[maxBlock];
    uint8_t hihatNoise[maxBlock];
    uint8_t snareNoise[maxBlock];
    // Per rate index: whether any sample of the block has an envelope step.
    uint8_t anyShift[fmRateOff + 1];
};

// The outputs of every slot through a block: entry 0 is the output before
// the block, entry 1 + i the output of sample i.
using SlotSeries = int16_t[maxBlock + 1];

enum class ModKind { zero, feedback, slot };

// Whether an envelope step with shift 0 leaves a slot's envelope as it is:
// a released one without key (that has run out, or not yet reached the
// bottom), one in decay above its sustain level, in sustain, or attacking,
// with the key on. A released one at the bottom (Frozen) stays there with
// any shift.
inline bool Frozen(FmEnvState state, bool key, int rout) {
    return !key && state == FmEnvState::release && rout == 0x1FF;
}
inline bool Calm(FmEnvState state, bool key, int rout, int sustainLevel) {
    const bool ranOut = (rout & 0x1F8) == 0x1F8;
    switch (state) {
    case FmEnvState::release: return !key && (!ranOut || rout == 0x1FF);
    case FmEnvState::decay: return key && !ranOut && (rout >> 4) != sustainLevel;
    case FmEnvState::sustain: return key && !ranOut;
    default: return key && rout != 0;
    }
}

// One envelope step with the shift of this sample.
FM_INLINE void EnvelopeStep(int& rout, FmEnvState& state, bool key, int shift, int attackHi, int sustainLevel) {
    int next = rout;
    if (state == FmEnvState::attack) {
        if (rout == 0)
            state = FmEnvState::decay;
        else if (key && shift > 0 && attackHi != 15)
            next = (rout + ((~rout) >> (4 - shift))) & 0x1FF;
    } else {
        // An envelope that has run out restarts from the bottom.
        const bool ranOut = (rout & 0x1F8) == 0x1F8;
        if (ranOut) next = 0x1FF;
        if (state == FmEnvState::decay && (rout >> 4) == sustainLevel)
            state = FmEnvState::sustain;
        else if (!ranOut && shift > 0)
            next = rout + (1 << (shift - 1));
    }
    rout = next;
    if (!key) state = FmEnvState::release;
}

// The envelope of a slot through a block, as the attenuation of every
// sample times 8 (what the output adds to the wave's).
struct Envelope {
    int32_t att[maxBlock];
    int32_t least;     // the least attenuation of the block
    int32_t constant;  // the attenuation of every sample, or -1 if it varies
    bool reset;        // the key-on restarts the attack, and the phase
};

// The key cannot change within a block, so a restart happens in the first
// sample if at all.
void RunEnvelope(FmSlot& s, int n, const Clocks& k, const int16_t* tremolo, bool tremoloOn, Envelope& e) {
    int rout = s.egRout;
    FmEnvState state = s.egState;
    const bool key = s.key != 0;
    const int staticAtt = s.staticAtt;
    const int attackHi = s.rateHi[0];
    const int sustainLevel = s.sustainLevel;
    e.reset = false;
    bool calm = Calm(state, key, rout, sustainLevel);
    if (Frozen(state, key, rout) || (calm && !k.anyShift[s.rateIndex[static_cast<int>(state)]])) {
        // Nothing moves the envelope in this block.
        const int base = rout + staticAtt;
        s.egOut = base + tremolo[n - 1];
        e.least = base * 8;  // the tremolo only adds
        if (!tremoloOn) {
            e.constant = base * 8;
            return;
        }
        e.constant = -1;
        for (int i = 0; i < n; ++i) e.att[i] = (base + tremolo[i]) * 8;
        return;
    }
    e.constant = -1;
    int i = 0;
    int least = INT32_MAX;
    if (key && state == FmEnvState::release) {
        // Restart: the attack rate applies, and rate_hi 15 reaches full
        // level at once.
        const int egOut = rout + staticAtt + tremolo[0];
        e.att[0] = least = egOut * 8;
        s.egOut = egOut;
        if (attackHi == 15) rout = 0;
        state = FmEnvState::attack;
        e.reset = true;
        calm = Calm(state, key, rout, sustainLevel);
        i = 1;
    }
    int index = s.rateIndex[static_cast<int>(state)];
    int egOut = 0;
    for (; i < n; ++i) {
        egOut = rout + staticAtt + tremolo[i];
        e.att[i] = egOut * 8;
        least = std::min(least, egOut * 8);
        const int shift = k.shifts[i][index];
        // A calm envelope only moves on a step.
        if (calm && shift == 0) continue;
        EnvelopeStep(rout, state, key, shift, attackHi, sustainLevel);
        calm = Calm(state, key, rout, sustainLevel);
        index = s.rateIndex[static_cast<int>(state)];
    }
    if (!e.reset || n > 1) s.egOut = egOut;
    s.egRout = static_cast<uint16_t>(rout);
    s.egState = state;
    e.least = least;
}

// Phase and output of a slot through a block, after its envelope. With
// `signOnly` every attenuation is at least 12 halvings, which leaves nothing
// of the exponent but the sign; with `constAtt` the attenuation is the same
// in every sample.
template <ModKind kind, bool vibrato, bool signOnly, bool constAtt>
void RunWave(FmSlot& s, int n, const Clocks& k, const Envelope& e, const int16_t* modIn, int16_t* series) {
    const uint16_t* const wave = s.wave;
    const uint32_t* const incs = s.phaseInc;
    const uint32_t inc0 = incs[0];
    const int fbShift = s.fbShift, fbMask = s.fbMask;
    const int32_t* const att = e.att;
    const int32_t attConst = e.constant;
    // The two outputs before each sample (tracked only where feedback
    // needs them; the series holds them all).
    int16_t out = s.out, prevOut = s.prevOut;
    const int16_t firstPrev = prevOut;
    const uint32_t firstPhase = s.phase;
    uint32_t phase = firstPhase;
    series[0] = out;
    // The output of sample i at phase p.
    auto output = [&](int i, uint32_t p) FM_INLINE_LAMBDA {
        int m = 0;
        if (kind == ModKind::feedback) m = static_cast<int16_t>(((prevOut + out) >> fbShift) & fbMask);
        if (kind == ModKind::slot) m = modIn[i];
        const int16_t x = static_cast<int16_t>(wave[(p + m) & 0x3FF]);
        const int sign = x >> 15;  // all ones for the negative half
        int v;
        if (signOnly) {
            v = sign;
        } else {
            // From 12 halvings on nothing is left (the cap's amplitude is 0).
            const uint32_t level = (x & 0x7FFFu) + static_cast<uint32_t>(constAtt ? attConst : att[i]);
            v = fmTables.amplitude[std::min(level, fmLevelCap)] ^ sign;
        }
        if (kind == ModKind::feedback) {
            prevOut = out;
            out = static_cast<int16_t>(v);
        }
        series[1 + i] = static_cast<int16_t>(v);
    };
    int i = 0;
    if (e.reset) {
        // The restart sets the phase to zero before its increment.
        phase = vibrato ? incs[k.vibrato[0]] : inc0;
        output(0, firstPhase >> 9);
        i = 1;
    }
    for (; i < n; ++i) {
        const uint32_t p = phase >> 9;
        phase += vibrato ? incs[k.vibrato[i]] : inc0;
        output(i, p);
    }
    // The phase of the last sample, one increment back (or the one before
    // a restart).
    const uint32_t lastInc = vibrato ? incs[k.vibrato[n - 1]] : inc0;
    s.phaseOut = static_cast<uint16_t>((e.reset && n == 1 ? firstPhase : phase - lastInc) >> 9);
    // The feedback of the last sample, from the two outputs before it.
    const int16_t before = n >= 2 ? series[n - 2] : firstPrev;
    s.feedback = static_cast<int16_t>(((before + series[n - 1]) >> fbShift) & fbMask);
    s.prevOut = series[n - 1];
    s.out = series[n];
    s.phase = phase;
}

// Two slots with feedback side by side. Each output depends on the two
// before it, so a slot alone waits on its own chain of table lookups every
// sample; two independent chains overlap.
// What a slot run on its own carries through a block: its phase, its last
// two outputs and the series they go into; written back by Store.
struct SlotLane {
    FmSlot& s;
    int16_t* series;
    const uint16_t* wave;
    const uint32_t* incs;
    int fbShift, fbMask;
    int out, prevOut;  // 16-bit values
    const int16_t firstPrev;
    uint32_t phase;
    uint32_t phaseOut = 0;  // the phase that reached the wave at the last sample

    SlotLane(FmSlot& slot, int16_t* outSeries)
        : s(slot), series(outSeries), wave(slot.wave), incs(slot.phaseInc), fbShift(slot.fbShift),
          fbMask(slot.fbMask), out(slot.out), prevOut(slot.prevOut), firstPrev(slot.prevOut), phase(slot.phase) {
        series[0] = out;
    }

    FM_INLINE int Feedback() const { return static_cast<int16_t>(((prevOut + out) >> fbShift) & fbMask); }

    // The output of sample i, from the wave at phase p + m and attenuation a.
    FM_INLINE void Emit(int i, uint32_t p, int m, int32_t a) {
        const int16_t x = static_cast<int16_t>(wave[(p + m) & 0x3FF]);
        const uint32_t level = (x & 0x7FFFu) + static_cast<uint32_t>(a);
        const int v = fmTables.amplitude[std::min(level, fmLevelCap)] ^ (x >> 15);
        prevOut = out;
        out = v;
        series[1 + i] = static_cast<int16_t>(v);
    }

    void Store(int n) const {
        const int16_t before = n >= 2 ? series[n - 2] : firstPrev;
        s.feedback = static_cast<int16_t>(((before + series[n - 1]) >> fbShift) & fbMask);
        s.prevOut = static_cast<int16_t>(prevOut);
        s.out = static_cast<int16_t>(out);
        s.phase = phase;
        s.phaseOut = static_cast<uint16_t>(phaseOut);
    }
};

struct FeedbackLane : SlotLane {
    const int32_t* att;

    FeedbackLane(FmSlot& slot, const Envelope& e, int16_t* outSeries) : SlotLane(slot, outSeries), att(e.att) {}

    // The lanes hold slots with feedback only (a mask of all ones), and of
    // the modulation only the low 10 bits reach the wave: the feedback
    // without its mask and its cast to 16 bits.
    FM_INLINE int RawFeedback() const { return (prevOut + out) >> fbShift; }

    FM_INLINE void Step(const Clocks& k, int i, bool reset) {
        phaseOut = phase >> 9;
        phase = (reset ? 0 : phase) + incs[k.vibrato[i]];
        Emit(i, phaseOut, RawFeedback(), att[i]);
    }
};

// Slots with feedback side by side, up to four: each output depends on the
// two before it, so a slot alone waits on its own chain of table lookups
// every sample; independent chains overlap.
template <size_t... I>
void RunFeedbackGroup(std::index_sequence<I...>, FmSlot* const* slots, int n, const Clocks& k,
                      const Envelope* e, int16_t* const* series) {
    FeedbackLane lanes[] = {FeedbackLane(*slots[I], e[I], series[I])...};
    (lanes[I].Step(k, 0, e[I].reset), ...);
    for (int i = 1; i < n; ++i) (lanes[I].Step(k, i, false), ...);
    (lanes[I].Store(n), ...);
}

template <ModKind kind, bool vibrato>
void RunWaveFor(FmSlot& s, int n, const Clocks& k, const Envelope& e, const int16_t* modIn, int16_t* series) {
    if (e.least >= 12 * 256)
        RunWave<kind, vibrato, true, false>(s, n, k, e, modIn, series);
    else if (e.constant >= 0)
        RunWave<kind, vibrato, false, true>(s, n, k, e, modIn, series);
    else
        RunWave<kind, vibrato, false, false>(s, n, k, e, modIn, series);
}

template <ModKind kind>
void RunWaveFor(FmSlot& s, int n, const Clocks& k, const Envelope& e, const int16_t* modIn, int16_t* series) {
    if (s.vibratoOn)
        RunWaveFor<kind, true>(s, n, k, e, modIn, series);
    else
        RunWaveFor<kind, false>(s, n, k, e, modIn, series);
}

// The modulation input of a slot: the zero word, its own feedback, or the
// output of a lower slot.
struct ModSource {
    ModKind kind;
    int slot;
};

ModSource ModulationOf(const FmSlot& s) {
    if (s.modulation == &s.feedback) return {ModKind::feedback, -1};
    if (s.modulator && s.modulation == &s.modulator->out) return {ModKind::slot, s.modulator->number};
    return {ModKind::zero, -1};
}

// A slot whose processing would change nothing and output zero.
inline bool IsIdle(const FmSlot& s) {
    return s.key == 0 && s.egRout == 0x1FF && s.egState == FmEnvState::release && s.fb == 0 &&
           s.phaseInc[0] == 0 && !s.vibratoOn && s.phase == 0 && s.phaseOut == 0 && s.out == 0 && s.prevOut == 0 &&
           s.feedback == 0 && s.egOut == 0x1FF && s.staticAtt == 0 && s.waveform == 0 && *s.modulation == 0 &&
           *s.tremolo == 0;
}

// After a register write: marks the slots that stay idle until the next one
// (idle, with inputs that only a write can change) and lists the others.
// The percussion slots are always run.
void RebuildSlotList(FmChip& chip) {
    const uint32_t generation = chip.writeGeneration;
    int count = 0;
    for (int i = 0; i < fmSlotCount; ++i) {
        FmSlot& s = chip.slots[i];
        if (!((rhythmSlots >> i) & 1) && IsIdle(s) && s.tremolo == &chip.zero &&
            (s.modulation == &chip.zero || s.modulation == &s.feedback ||
             (s.modulator && s.modulator->skipTag == generation))) {
            s.skipTag = generation;
            continue;
        }
        chip.slotList[count++] = static_cast<uint8_t>(i);
    }
    chip.slotListCount = static_cast<uint8_t>(count);
    chip.slotListGeneration = generation;
}

// Drops from the mixer lists the channels whose output slots all stay idle
// until the next register write.
void FilterActiveLists(FmChip& chip) {
    const uint32_t generation = chip.writeGeneration;
    auto quiet = [&](const FmChannel& ch) {
        for (int i = 0; i < ch.outCount; ++i)
            if (ch.outSlots[i]->skipTag != generation) return false;
        return true;
    };
    auto entry = [&](const FmChannel& ch, const uint8_t* sources, uint16_t m1, uint16_t m2) {
        FmChip::MixEntry e{};
        for (int i = 0; i < 4; ++i) e.sources[i] = i < ch.outCount ? sources[i] : fmMixZero;
        e.count = ch.outCount;
        e.mask1 = m1;
        e.mask2 = m2;
        return e;
    };
    chip.activeACCount = chip.activeBDCount = 0;
    for (int i = 0; i < chip.listACCount; ++i) {
        const FmChannel& ch = *chip.listAC[i];
        if (!quiet(ch)) chip.activeAC[chip.activeACCount++] = entry(ch, ch.mixSourcesA, ch.maskA, ch.maskC);
    }
    for (int i = 0; i < chip.listBDCount; ++i) {
        const FmChannel& ch = *chip.listBD[i];
        if (!quiet(ch)) chip.activeBD[chip.activeBDCount++] = entry(ch, ch.mixSourcesB, ch.maskB, ch.maskD);
    }
    chip.activeSecondOutputs = false;
    for (int i = 0; i < chip.activeACCount; ++i) chip.activeSecondOutputs |= chip.activeAC[i].mask2 != 0;
    for (int i = 0; i < chip.activeBDCount; ++i) chip.activeSecondOutputs |= chip.activeBD[i].mask2 != 0;
    chip.activeGeneration = generation;
}

inline int HihatCymbalBit(const FmChip& chip) {
    return (chip.hihatBit2 ^ chip.hihatBit7) | (chip.hihatBit3 ^ chip.cymbalBit5) | (chip.cymbalBit3 ^ chip.cymbalBit5);
}

// The hi-hat, snare and top cymbal in rhythm mode, sample by sample: the
// hi-hat's phase reads the cymbal's bits of the previous sample, the snare
// and cymbal the hi-hat's of this one. None of them is modulated by another
// slot.
// One of the three: its envelope is made for the whole block first, as for
// any slot; only the phase that reaches the wave is the drum's own.
struct PercussionLane : SlotLane {
    Envelope e;
    ModSource mod;

    PercussionLane(FmChip& chip, FmSlot& slot, int n, const Clocks& k, const int16_t* zeros, int16_t* outSeries)
        : SlotLane(slot, outSeries), mod(ModulationOf(slot)) {
        RunEnvelope(slot, n, k, slot.tremolo == &chip.zero ? zeros : k.tremolo, slot.tremolo != &chip.zero, e);
        if (e.constant >= 0) std::fill(e.att, e.att + n, e.constant);
    }

    // The slot's own phase of sample i, stepping it on.
    FM_INLINE uint32_t Phase(const Clocks& k, int i) {
        const uint32_t p = phase >> 9;
        phase = (i == 0 && e.reset ? 0 : phase) + incs[k.vibrato[i]];
        return p;
    }

    // Sample i at the drum's phase (the one that reaches the wave).
    FM_INLINE void Output(int i, uint32_t drumPhase, const SlotSeries* all) {
        phaseOut = drumPhase;
        int m = 0;
        if (mod.kind == ModKind::feedback) m = Feedback();
        if (mod.kind == ModKind::slot) m = all[mod.slot][1 + i];
        Emit(i, drumPhase, m, e.att[i]);
    }
};

void RunPercussion(FmChip& chip, int n, const Clocks& k, SlotSeries* series, const int16_t* zeros) {
    PercussionLane h(chip, chip.slots[hihatSlot], n, k, zeros, series[hihatSlot]);
    PercussionLane sn(chip, chip.slots[snareSlot], n, k, zeros, series[snareSlot]);
    PercussionLane cy(chip, chip.slots[cymbalSlot], n, k, zeros, series[cymbalSlot]);
    for (int i = 0; i < n; ++i) {
        uint32_t p = h.Phase(k, i);
        chip.hihatBit2 = (p >> 2) & 1;
        chip.hihatBit3 = (p >> 3) & 1;
        chip.hihatBit7 = (p >> 7) & 1;
        chip.hihatBit8 = (p >> 8) & 1;
        int x = HihatCymbalBit(chip);
        h.Output(i, static_cast<uint32_t>(x * 512 + (x != k.hihatNoise[i] ? 0xD0 : 0x34)), series);

        sn.Phase(k, i);
        sn.Output(i, static_cast<uint32_t>(chip.hihatBit8 * 512 + (chip.hihatBit8 ^ k.snareNoise[i]) * 256), series);

        p = cy.Phase(k, i);
        chip.cymbalBit3 = (p >> 3) & 1;
        chip.cymbalBit5 = (p >> 5) & 1;
        cy.Output(i, static_cast<uint32_t>(HihatCymbalBit(chip) * 512 + 0x80), series);
    }
    h.Store(n);
    sn.Store(n);
    cy.Store(n);
}

// The 16-bit wrapping sum of each channel's outputs, masked into two
// outputs, for every sample of the block. Without `both`, every second mask
// is zero and so is the second sum. Unused outputs read as zero, so every
// channel may sum all four of its sources.
template <bool both>
void Mix(const FmChip::MixEntry* list, int count, const int16_t* const* sources, int n, int32_t* first, int32_t* second) {
    int i = 0;
#if defined(__SSE2__)
    // Eight samples at a time; the series hold a sample past the block's
    // last, so the loads stay inside them.
    for (; i + 8 <= n; i += 8) {
        __m128i f0 = _mm_setzero_si128(), f1 = f0, s0 = f0, s1 = f0;
        for (int e = 0; e < count; ++e) {
            const FmChip::MixEntry& m = list[e];
            auto at = [&](int j) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(sources[m.sources[j]] + i));
            };
            const __m128i sum = _mm_add_epi16(_mm_add_epi16(at(0), at(1)), _mm_add_epi16(at(2), at(3)));
            const __m128i v = _mm_and_si128(sum, _mm_set1_epi16(static_cast<int16_t>(m.mask1)));
            f0 = _mm_add_epi32(f0, _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16));
            f1 = _mm_add_epi32(f1, _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16));
            if (both) {
                const __m128i w = _mm_and_si128(sum, _mm_set1_epi16(static_cast<int16_t>(m.mask2)));
                s0 = _mm_add_epi32(s0, _mm_srai_epi32(_mm_unpacklo_epi16(w, w), 16));
                s1 = _mm_add_epi32(s1, _mm_srai_epi32(_mm_unpackhi_epi16(w, w), 16));
            }
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(first + i), f0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(first + i + 4), f1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(second + i), s0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(second + i + 4), s1);
    }
#endif
    for (int j = i; j < n; ++j) first[j] = second[j] = 0;
    for (int e = 0; e < count; ++e) {
        const FmChip::MixEntry& m = list[e];
        const int16_t* a = sources[m.sources[0]];
        const int16_t* b = sources[m.sources[1]];
        const int16_t* c = sources[m.sources[2]];
        const int16_t* d = sources[m.sources[3]];
        for (int j = i; j < n; ++j) {
            const auto sum = static_cast<uint16_t>(static_cast<uint16_t>(a[j]) + static_cast<uint16_t>(b[j]) +
                                                   static_cast<uint16_t>(c[j]) + static_cast<uint16_t>(d[j]));
            first[j] += static_cast<int16_t>(sum & m.mask1);
            if (both) second[j] += static_cast<int16_t>(sum & m.mask2);
        }
    }
}

inline void ApplyDueWrites(FmChip& chip) {
    for (;;) {
        FmWriteEntry& e = chip.writes[chip.writeRead];
        if (!(e.reg & 0x200) || e.time > chip.nativeCounter) break;
        uint16_t reg = e.reg & 0x1FF;
        e.reg = 0;
        FmChip_WriteRegister(chip, reg, e.value);
        chip.writeRead = (chip.writeRead + 1) % fmWriteBufferSize;
    }
    ++chip.nativeCounter;
}

// Makes up to `limit` native samples (at least one, at most maxBlock), stopping after the
// sample at whose end the next queued write falls due; returns how many.
int GenerateBlock(FmChip& chip, int16_t (*out)[4], int limit) {
    int n = std::clamp(limit, 1, maxBlock);
    const FmWriteEntry& pending = chip.writes[chip.writeRead];
    if (pending.reg & 0x200) {
        uint64_t until = pending.time >= chip.nativeCounter ? pending.time - chip.nativeCounter + 1 : 1;
        if (until < static_cast<uint64_t>(n)) n = static_cast<int>(until);
    }

    if (chip.listsDirty) RebuildLists(chip);
    if (chip.slotListGeneration != chip.writeGeneration) RebuildSlotList(chip);
    if (chip.activeGeneration != chip.writeGeneration) FilterActiveLists(chip);

    const bool percussion = chip.rhythm & 0x20;
    Clocks k;
    if (percussion || (chip.noise >> 23) != 0) {
        // The drums read the noise of every sample.
        for (int i = 0; i < n; ++i) {
            k.hihatNoise[i] = chip.hihatNoise = (chip.noise >> 13) & 1;
            k.snareNoise[i] = chip.snareNoise = (chip.noise >> 16) & 1;
            chip.noise = FmNoiseSample(chip.noise);
        }
    } else {
        // Only the last sample's noise bits are kept.
        const uint32_t last = JumpNoise(chip.noise, n - 1);
        chip.hihatNoise = (last >> 13) & 1;
        chip.snareNoise = (last >> 16) & 1;
        chip.noise = FmNoiseSample(last);
    }
    ClockState clocks(chip);
    for (int i = 0; i < n; ++i) {
        k.shifts[i] = fmTables.envShift[clocks.egState][clocks.egAdd][clocks.egTimerLo];
        k.tremolo[i] = clocks.tremoloValue;
        k.vibrato[i] = clocks.vibratoPos;
        StepClocks(clocks);
    }
    clocks.StoreInto(chip);
    // Eight rate indices at a time.
    uint64_t any[8] = {};
    uint8_t anyLast = 0;
    for (int i = 0; i < n; ++i) {
        for (int w = 0; w < 8; ++w) {
            uint64_t v;
            std::memcpy(&v, k.shifts[i] + 8 * w, 8);
            any[w] |= v;
        }
        anyLast |= k.shifts[i][fmRateOff];
    }
    std::memcpy(k.anyShift, any, sizeof any);
    k.anyShift[fmRateOff] = anyLast;

    // Slots that stay idle read as zero throughout.
    static const int16_t zeros[maxBlock + 1] = {};
    SlotSeries series[fmSlotCount];
    const int16_t* sources[fmMixZero + 1];
    for (int s = 0; s < fmSlotCount; ++s) {
        const bool idle = chip.slots[s].skipTag == chip.writeGeneration;
        sources[2 * s] = idle ? zeros : series[s];
        sources[2 * s + 1] = idle ? zeros : series[s] + 1;
    }
    sources[fmMixZero] = zeros;

    // Slots with feedback depend on no other slot: they go first, up to
    // four at a time.
    auto withFeedback = [&](const FmSlot& s) { return s.fbMask && s.modulation == &s.feedback; };
    constexpr int lanes = 4;
    FmSlot* group[lanes];
    int16_t* groupSeries[lanes];
    Envelope envelopes[lanes];
    int waiting = 0;
    auto runGroup = [&] {
        switch (waiting) {
        case 4: RunFeedbackGroup(std::make_index_sequence<4>(), group, n, k, envelopes, groupSeries); break;
        case 3: RunFeedbackGroup(std::make_index_sequence<3>(), group, n, k, envelopes, groupSeries); break;
        case 2: RunFeedbackGroup(std::make_index_sequence<2>(), group, n, k, envelopes, groupSeries); break;
        case 1: RunWaveFor<ModKind::feedback>(*group[0], n, k, envelopes[0], nullptr, groupSeries[0]); break;
        default: break;
        }
        waiting = 0;
    };
    for (int j = 0; j < chip.slotListCount; ++j) {
        const int i = chip.slotList[j];
        if (percussion && ((rhythmSlots >> i) & 1)) continue;
        FmSlot& s = chip.slots[i];
        if (!withFeedback(s)) continue;
        Envelope& e = envelopes[waiting];
        RunEnvelope(s, n, k, s.tremolo == &chip.zero ? zeros : k.tremolo, s.tremolo != &chip.zero, e);
        if (e.constant >= 0) std::fill(e.att, e.att + n, e.constant);
        group[waiting] = &s;
        groupSeries[waiting] = series[i];
        if (++waiting == lanes) runGroup();
    }
    runGroup();
    for (int j = 0; j < chip.slotListCount; ++j) {
        const int i = chip.slotList[j];
        if (percussion && ((rhythmSlots >> i) & 1)) continue;
        FmSlot& s = chip.slots[i];
        if (withFeedback(s)) continue;
        const int16_t* tremolo = s.tremolo == &chip.zero ? zeros : k.tremolo;
        Envelope e;
        RunEnvelope(s, n, k, tremolo, s.tremolo != &chip.zero, e);
        const ModSource mod = ModulationOf(s);
        switch (mod.kind) {
        case ModKind::zero: RunWaveFor<ModKind::zero>(s, n, k, e, nullptr, series[i]); break;
        case ModKind::feedback: RunWaveFor<ModKind::zero>(s, n, k, e, nullptr, series[i]); break;  // no feedback
        default: RunWaveFor<ModKind::slot>(s, n, k, e, sources[2 * mod.slot + 1], series[i]); break;
        }
    }
    if (percussion) {
        RunPercussion(chip, n, k, series, zeros);
    } else {
        // Out of rhythm mode the hi-hat slot still leaves its phase bits.
        const uint16_t p = chip.slots[hihatSlot].phaseOut;
        chip.hihatBit2 = (p >> 2) & 1;
        chip.hihatBit3 = (p >> 3) & 1;
        chip.hihatBit7 = (p >> 7) & 1;
        chip.hihatBit8 = (p >> 8) & 1;
    }

    int32_t a[maxBlock], b[maxBlock], c[maxBlock], d[maxBlock];
    if (chip.activeSecondOutputs) {
        Mix<true>(chip.activeAC, chip.activeACCount, sources, n, a, c);
        Mix<true>(chip.activeBD, chip.activeBDCount, sources, n, b, d);
    } else {
        Mix<false>(chip.activeAC, chip.activeACCount, sources, n, a, c);
        Mix<false>(chip.activeBD, chip.activeBDCount, sources, n, b, d);
    }
    // Outputs B and D come a sample late.
    for (int i = 0; i < n; ++i) {
        out[i][0] = Clamp16(a[i]);
        out[i][1] = Clamp16(i ? b[i - 1] : chip.mixB);
        out[i][2] = Clamp16(c[i]);
        out[i][3] = Clamp16(i ? d[i - 1] : chip.mixD);
    }
    chip.mixB = b[n - 1];
    chip.mixD = d[n - 1];

    chip.nativeCounter += static_cast<uint64_t>(n - 1);
    ApplyDueWrites(chip);
    return n;
}

}  // namespace

void FmChip_GenerateSample(FmChip& chip, int16_t out[4]) {
    int16_t sample[1][4];
    GenerateBlock(chip, sample, 1);
    std::copy(sample[0], sample[0] + 4, out);
}

void FmChip_Render(FmChip& chip, int16_t* buffer, size_t frames) {
    const int32_t ratio = chip.rateRatio > 0 ? chip.rateRatio : 1;
    // The interpolation's sum stays within 32768 x ratio, below 2^31 for a
    // ratio below 65536 (an output rate of about 3 MHz). There the division
    // is a multiplication by 2^48 / ratio rounded up: its excess over the
    // true quotient stays below 2^31 / 2^48 = 2^-17, less than the 1 / ratio
    // by which a quotient that is not whole falls short of the next whole.
    const bool narrow = ratio < 65536;
    const uint64_t reciprocal = ((uint64_t{1} << 48) + static_cast<uint64_t>(ratio) - 1) / static_cast<uint64_t>(ratio);
    auto divide = [reciprocal](int32_t sum) {
        const int32_t sign = sum >> 31;
        const uint64_t magnitude = static_cast<uint32_t>((sum ^ sign) - sign);
        const auto quotient = static_cast<int32_t>((static_cast<unsigned __int128>(magnitude) * reciprocal) >> 48);
        return (quotient ^ sign) - sign;
    };
    int16_t block[maxBlock][4];
    int have = 0, used = 0;
    int32_t sc = chip.sampleCounter;
    int16_t prev[4], cur[4];
    std::copy(chip.prevSample, chip.prevSample + 4, prev);
    std::copy(chip.curSample, chip.curSample + 4, cur);
    for (size_t f = 0; f < frames; ++f) {
        while (sc >= ratio) {
            if (used == have) {
                // Never more native samples than the remaining frames take,
                // so that the chip's time stays where the frames end.
                const uint64_t needed =
                    (static_cast<uint64_t>(sc) + uint64_t{1024} * (frames - 1 - f)) / static_cast<uint64_t>(ratio);
                have = GenerateBlock(chip, block, static_cast<int>(std::min<uint64_t>(needed, maxBlock)));
                used = 0;
            }
            std::copy(cur, cur + 4, prev);
            std::copy(block[used], block[used] + 4, cur);
            ++used;
            sc -= ratio;
        }
        if (sc == 0) {
            // On a native sample (always, at the chip's own rate).
            buffer[2 * f] = prev[0];
            buffer[2 * f + 1] = prev[1];
        } else if (narrow) {
            for (int i = 0; i < 2; ++i) buffer[2 * f + i] = static_cast<int16_t>(divide((ratio - sc) * prev[i] + sc * cur[i]));
        } else {
            for (int i = 0; i < 2; ++i)
                buffer[2 * f + i] = static_cast<int16_t>(((int64_t{ratio} - sc) * prev[i] + int64_t{sc} * cur[i]) / ratio);
        }
        sc += 1024;
    }
    chip.sampleCounter = sc;
    std::copy(prev, prev + 4, chip.prevSample);
    std::copy(cur, cur + 4, chip.curSample);
}
