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

// Returns whether the phase restarts this sample.
inline bool StepEnvelope(const FmChip& chip, FmSlot& s) {
    s.egOut = s.egRout + s.staticAtt + *s.tremolo;
    bool reset = s.key && s.egState == FmEnvState::release;
    int which = reset ? 0 : static_cast<int>(s.egState);
    int hi = s.rateHi[which];
    int lo = s.rateLo[which];
    int shift = 0;
    if (s.rateReg[which] != 0) {
        if (hi < 12) {
            if (chip.egState) {
                switch (hi + chip.egAdd) {
                case 12: shift = 1; break;
                case 13: shift = (lo >> 1) & 1; break;
                case 14: shift = lo & 1; break;
                default: break;
                }
            }
        } else {
            shift = (hi & 3) + fmEnvStep[lo][chip.egTimerLo];
            if (shift & 4) shift = 3;
            if (shift == 0) shift = chip.egState;
        }
    }
    int level = s.egRout;
    if (reset && hi == 15) level = 0;
    bool off = (s.egRout & 0x1F8) == 0x1F8;
    if (s.egState != FmEnvState::attack && !reset && off) level = 0x1FF;
    int inc = 0;
    switch (s.egState) {
    case FmEnvState::attack:
        if (s.egRout == 0)
            s.egState = FmEnvState::decay;
        else if (s.key && shift > 0 && hi != 15)
            inc = (~static_cast<int>(s.egRout)) >> (4 - shift);
        break;
    case FmEnvState::decay:
        if ((s.egRout >> 4) == s.sustainLevel) {
            s.egState = FmEnvState::sustain;
            break;
        }
        [[fallthrough]];
    default:
        if (!off && !reset && shift > 0) inc = 1 << (shift - 1);
        break;
    }
    s.egRout = static_cast<uint16_t>((level + inc) & 0x1FF);
    if (reset) s.egState = FmEnvState::attack;
    if (!s.key) s.egState = FmEnvState::release;
    return reset;
}

inline void StepPhase(FmChip& chip, FmSlot& s, bool reset) {
    uint32_t inc = s.phaseInc[chip.vibratoPos];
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

inline void StepOutput(FmSlot& s) {
    uint16_t x = fmTables.wave[s.waveform][(s.phaseOut + *s.modulation) & 0x3FF];
    int level = (x & 0x7FFF) + s.egOut * 8;
    if (level > 8191) level = 8191;
    int out = fmTables.exponent[level & 0xFF] >> (level >> 8);
    if (x & 0x8000) out = ~out;
    s.out = static_cast<int16_t>(out);
}

inline void ProcessSlot(FmChip& chip, FmSlot& s) {
    const FmChannel& ch = *s.channel;
    s.feedback = ch.fb ? static_cast<int16_t>((s.prevOut + s.out) >> (9 - ch.fb)) : 0;
    s.prevOut = s.out;
    bool reset = StepEnvelope(chip, s);
    StepPhase(chip, s, reset);
    if (s.number == 13 || s.number == 16 || s.number == 17) RhythmPhase(chip, s);
    StepOutput(s);
}

inline int16_t ChannelSum(const int16_t* const* outs, int count) {
    uint16_t acc = 0;
    for (int i = 0; i < count; ++i) acc = static_cast<uint16_t>(acc + static_cast<uint16_t>(*outs[i]));
    return static_cast<int16_t>(acc);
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

    for (FmSlot& s : chip.slots) ProcessSlot(chip, s);

    int32_t a = 0, c = 0;
    for (int i = 0; i < chip.listACCount; ++i) {
        const FmChannel& ch = *chip.listAC[i];
        uint16_t sum = static_cast<uint16_t>(ChannelSum(ch.mixOutsA, ch.outCount));
        a += static_cast<int16_t>(sum & ch.maskA);
        c += static_cast<int16_t>(sum & ch.maskC);
    }
    out[0] = Clamp16(a);
    out[2] = Clamp16(c);
    int32_t b = 0, d = 0;
    for (int i = 0; i < chip.listBDCount; ++i) {
        const FmChannel& ch = *chip.listBD[i];
        uint16_t sum = static_cast<uint16_t>(ChannelSum(ch.mixOutsB, ch.outCount));
        b += static_cast<int16_t>(sum & ch.maskB);
        d += static_cast<int16_t>(sum & ch.maskD);
    }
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
