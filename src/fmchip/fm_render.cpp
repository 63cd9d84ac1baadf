// One native sample of the FM chip model (slots, noise, mixes, the low
// frequency oscillators and the envelope clock) and the resampler to the
// output rate.
#include <algorithm>

#include "fmchip/fm_tables.h"
#include "fmchip/fmchip.h"

namespace {

inline int16_t Clamp16(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767));
}

void RebuildLists(FmChip& chip) {
    chip.listACCount = chip.listBDCount = 0;
    for (FmChannel& ch : chip.channels) {
        for (int i = 0; i < ch.outCount; ++i) {
            FmSlot* s = ch.outSlots[i];
            ch.mixOutsA[i] = s->number < 15 ? &s->out : &s->prevOut;
            ch.mixOutsB[i] = s->number < 33 ? &s->out : &s->prevOut;
        }
        if (ch.outCount == 0) continue;
        if (ch.maskA || ch.maskC) chip.listAC[chip.listACCount++] = &ch;
        if (ch.maskB || ch.maskD) chip.listBD[chip.listBDCount++] = &ch;
    }
    chip.listsDirty = false;
}

// Advances the noise register 36 steps, nine at a time: within nine steps
// every feedback bit (bit 0 XOR bit 14) still comes from the old register.
inline void AdvanceNoise(FmChip& chip) {
    uint32_t n = chip.noise;
    for (int i = 0; i < 4; ++i) {
        uint32_t fresh = (n ^ (n >> 14)) & 0x1FF;
        n = (n >> 9) | (fresh << 14);
    }
    chip.noise = n;
}

#define FM_INLINE inline __attribute__((always_inline))

// What every slot reads from the chip's clocks in one sample, kept in locals
// so that stores into the slots cannot make the compiler reload them.
struct Tick {
    const uint8_t* shifts;  // envelope shift per rate index
    int vibratoPos;
};

// One sample of a slot's envelope; returns whether the key-on restarts the
// attack (and with it the phase) in this sample. `shifts` is the envelope
// shift of every rate index for this sample's envelope clock.
FM_INLINE bool StepEnvelope(FmSlot& s, const Tick& t) {
    const int rout = s.egRout;
    s.egOut = rout + s.staticAtt + *s.tremolo;
    FmEnvState state = s.egState;
    const uint8_t key = s.key;
    int next = rout;
    if (key && state == FmEnvState::release) {
        // Restart: the attack rate applies, and rate_hi 15 reaches full
        // level at once.
        if (s.rateHi[0] == 15) next = 0;
        s.egRout = static_cast<uint16_t>(next);
        s.egState = FmEnvState::attack;
        return true;
    }
    const int shift = t.shifts[s.rateIndex[static_cast<int>(state)]];
    if (state == FmEnvState::attack) {
        if (rout == 0)
            state = FmEnvState::decay;
        else if (key && shift > 0 && s.rateHi[0] != 15)
            next = (rout + ((~rout) >> (4 - shift))) & 0x1FF;
    } else {
        // An envelope that has run out restarts from the bottom.
        const bool off = (rout & 0x1F8) == 0x1F8;
        if (off) next = 0x1FF;
        if (state == FmEnvState::decay && (rout >> 4) == s.sustainLevel)
            state = FmEnvState::sustain;
        else if (!off && shift > 0)
            next = rout + (1 << (shift - 1));
    }
    s.egRout = static_cast<uint16_t>(next);
    s.egState = key ? state : FmEnvState::release;
    return false;
}

FM_INLINE void StepPhase(FmSlot& s, int vibratoPos, bool reset) {
    uint32_t inc = s.phaseInc[vibratoPos];
    s.phaseOut = static_cast<uint16_t>(s.phase >> 9);
    s.phase = (reset ? 0 : s.phase) + inc;
}

inline int HihatCymbalBit(const FmChip& chip) {
    return (chip.hihatBit2 ^ chip.hihatBit7) | (chip.hihatBit3 ^ chip.cymbalBit5) | (chip.cymbalBit3 ^ chip.cymbalBit5);
}

// The percussion phases of the hi-hat (13), snare (16) and top cymbal (17).
inline void RhythmPhase(FmChip& chip, FmSlot& s) {
    uint16_t p = s.phaseOut;
    bool on = chip.rhythm & 0x20;
    if (s.number == 13) {
        chip.hihatBit2 = (p >> 2) & 1;
        chip.hihatBit3 = (p >> 3) & 1;
        chip.hihatBit7 = (p >> 7) & 1;
        chip.hihatBit8 = (p >> 8) & 1;
        if (!on) return;
        int x = HihatCymbalBit(chip);
        s.phaseOut = static_cast<uint16_t>(x * 512 + (x != chip.hihatNoise ? 0xD0 : 0x34));
    } else if (s.number == 16) {
        if (!on) return;
        s.phaseOut = static_cast<uint16_t>(chip.hihatBit8 * 512 + (chip.hihatBit8 ^ chip.snareNoise) * 256);
    } else if (s.number == 17) {
        if (!on) return;
        chip.cymbalBit3 = (p >> 3) & 1;
        chip.cymbalBit5 = (p >> 5) & 1;
        s.phaseOut = static_cast<uint16_t>(HihatCymbalBit(chip) * 512 + 0x80);
    }
}

FM_INLINE void StepOutput(FmSlot& s) {
    uint16_t x = s.wave[(s.phaseOut + *s.modulation) & 0x3FF];
    int level = (x & 0x7FFF) + s.egOut * 8;
    if (level > 8191) level = 8191;
    int out = fmTables.exponent[level & 0xFF] >> (level >> 8);
    if (x & 0x8000) out = ~out;
    s.out = static_cast<int16_t>(out);
}

template <bool rhythmSlot>
FM_INLINE void ProcessSlot(FmChip& chip, FmSlot& s, const Tick& t) {
    s.feedback = static_cast<int16_t>(((s.prevOut + s.out) >> s.fbShift) & s.fbMask);
    s.prevOut = s.out;
    bool reset = StepEnvelope(s, t);
    StepPhase(s, t.vibratoPos, reset);
    if constexpr (rhythmSlot) RhythmPhase(chip, s);
    StepOutput(s);
}

// A slot without key whose envelope has run out: the envelope holds at
// 0x1FF in release, and the attenuation is at least 0x1FF * 8, which leaves
// nothing of the exponent but the sign.
FM_INLINE void ProcessSilentSlot(FmSlot& s, const Tick& t) {
    s.feedback = static_cast<int16_t>(((s.prevOut + s.out) >> s.fbShift) & s.fbMask);
    s.prevOut = s.out;
    s.egOut = 0x1FF + s.staticAtt + *s.tremolo;
    StepPhase(s, t.vibratoPos, false);
    uint16_t x = s.wave[(s.phaseOut + *s.modulation) & 0x3FF];
    s.out = (x & 0x8000) ? -1 : 0;
}

// A slot whose processing would change nothing and output zero.
inline bool IsIdle(const FmSlot& s) {
    return s.key == 0 && s.egRout == 0x1FF && s.egState == FmEnvState::release && s.fb == 0 &&
           s.phaseInc[0] == 0 && !s.vibratoOn && s.phase == 0 && s.phaseOut == 0 && s.out == 0 && s.prevOut == 0 &&
           s.feedback == 0 && s.egOut == 0x1FF && s.staticAtt == 0 && s.waveform == 0 && *s.modulation == 0 &&
           *s.tremolo == 0;
}

template <bool rhythmSlot>
FM_INLINE void StepSlot(FmChip& chip, FmSlot& s, const Tick& t) {
    const uint32_t generation = chip.writeGeneration;
    if (!rhythmSlot) {
        if (s.key) {
            ProcessSlot<false>(chip, s, t);
            return;
        }
        if (s.skipTag == generation) return;
        if (IsIdle(s)) {
            // Idle inputs that only a register write can change keep the
            // slot idle until then.
            if (s.tremolo == &chip.zero &&
                (s.modulation == &chip.zero || s.modulation == &s.feedback ||
                 (s.modulator && s.modulator->skipTag == generation)))
                s.skipTag = generation;
            return;
        }
        if (s.key == 0 && s.egRout == 0x1FF && s.egState == FmEnvState::release) {
            ProcessSilentSlot(s, t);
            return;
        }
    }
    ProcessSlot<rhythmSlot>(chip, s, t);
}

constexpr uint64_t rhythmSlots = (1ull << 13) | (1ull << 16) | (1ull << 17);

// Processes every slot once after a register write, listing those that are
// not idle until the next one; later samples go through that list alone.
void ProcessSlots(FmChip& chip) {
    FmSlot* s = chip.slots;
    const Tick t{fmTables.envShift[chip.egState][chip.egAdd][chip.egTimerLo], chip.vibratoPos};
    const uint32_t generation = chip.writeGeneration;
    if (chip.slotListGeneration == generation) {
        for (int k = 0; k < chip.slotListCount; ++k) {
            int i = chip.slotList[k];
            if ((rhythmSlots >> i) & 1)
                ProcessSlot<true>(chip, s[i], t);
            else
                StepSlot<false>(chip, s[i], t);
        }
        return;
    }
    int count = 0;
    for (int i = 0; i < fmSlotCount; ++i) {
        if ((rhythmSlots >> i) & 1) {
            ProcessSlot<true>(chip, s[i], t);
        } else {
            StepSlot<false>(chip, s[i], t);
            if (s[i].skipTag == generation) continue;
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
    auto entry = [&](const FmChannel& ch, const int16_t* const* outs, uint16_t m1, uint16_t m2) {
        FmChip::MixEntry e{};
        for (int i = 0; i < 4; ++i) e.outs[i] = i < ch.outCount ? outs[i] : &chip.zero;
        e.count = ch.outCount;
        e.mask1 = m1;
        e.mask2 = m2;
        return e;
    };
    chip.activeACCount = chip.activeBDCount = 0;
    for (int i = 0; i < chip.listACCount; ++i) {
        const FmChannel& ch = *chip.listAC[i];
        if (!quiet(ch)) chip.activeAC[chip.activeACCount++] = entry(ch, ch.mixOutsA, ch.maskA, ch.maskC);
    }
    for (int i = 0; i < chip.listBDCount; ++i) {
        const FmChannel& ch = *chip.listBD[i];
        if (!quiet(ch)) chip.activeBD[chip.activeBDCount++] = entry(ch, ch.mixOutsB, ch.maskB, ch.maskD);
    }
    chip.activeSecondOutputs = false;
    for (int i = 0; i < chip.activeACCount; ++i) chip.activeSecondOutputs |= chip.activeAC[i].mask2 != 0;
    for (int i = 0; i < chip.activeBDCount; ++i) chip.activeSecondOutputs |= chip.activeBD[i].mask2 != 0;
    chip.activeGeneration = generation;
}

// The 16-bit wrapping sum of a channel's outputs, masked into two outputs.
// Without `both`, every second mask is zero and so is the second sum.
template <bool both>
FM_INLINE void Mix(const FmChip::MixEntry* list, int count, int32_t& first, int32_t& second) {
    int32_t x = 0, y = 0;
    for (int i = 0; i < count; ++i) {
        const FmChip::MixEntry& e = list[i];
        uint16_t sum = static_cast<uint16_t>(*e.outs[0]);
        if (e.count > 1) {
            sum = static_cast<uint16_t>(sum + static_cast<uint16_t>(*e.outs[1]));
            if (e.count > 2)
                sum = static_cast<uint16_t>(sum + static_cast<uint16_t>(*e.outs[2]) + static_cast<uint16_t>(*e.outs[3]));
        }
        x += static_cast<int16_t>(sum & e.mask1);
        if (both) y += static_cast<int16_t>(sum & e.mask2);
    }
    first = x;
    second = y;
}

inline void StepClocks(FmChip& chip) {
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

}  // namespace

void FmChip_GenerateSample(FmChip& chip, int16_t out[4]) {
    out[1] = Clamp16(chip.mixB);
    out[3] = Clamp16(chip.mixD);
    if (chip.listsDirty) RebuildLists(chip);

    chip.hihatNoise = (chip.noise >> 13) & 1;
    chip.snareNoise = (chip.noise >> 16) & 1;
    AdvanceNoise(chip);

    ProcessSlots(chip);
    if (chip.activeGeneration != chip.writeGeneration) FilterActiveLists(chip);

    int32_t a, c, b, d;
    if (chip.activeSecondOutputs)
        Mix<true>(chip.activeAC, chip.activeACCount, a, c);
    else
        Mix<false>(chip.activeAC, chip.activeACCount, a, c);
    out[0] = Clamp16(a);
    out[2] = Clamp16(c);
    if (chip.activeSecondOutputs)
        Mix<true>(chip.activeBD, chip.activeBDCount, b, d);
    else
        Mix<false>(chip.activeBD, chip.activeBDCount, b, d);
    chip.mixB = b;
    chip.mixD = d;

    StepClocks(chip);
    ApplyDueWrites(chip);
}

void FmChip_Render(FmChip& chip, int16_t* buffer, size_t frames) {
    const int64_t ratio = chip.rateRatio > 0 ? chip.rateRatio : 1;
    for (size_t f = 0; f < frames; ++f) {
        while (chip.sampleCounter >= ratio) {
            for (int i = 0; i < 4; ++i) chip.prevSample[i] = chip.curSample[i];
            FmChip_GenerateSample(chip, chip.curSample);
            chip.sampleCounter -= static_cast<int32_t>(ratio);
        }
        const int64_t sc = chip.sampleCounter;
        for (int i = 0; i < 2; ++i)
            buffer[2 * f + i] = static_cast<int16_t>(((ratio - sc) * chip.prevSample[i] + sc * chip.curSample[i]) / ratio);
        chip.sampleCounter += 1024;
    }
}
