// The FM chip model: reset, register writes, the channel algorithms and the
// write buffer. Everything a sample needs that depends only on registers is
// computed here, when a write changes it.
#include "fmchip/fmchip.h"

#include <initializer_list>
#include <new>

#include "fmchip/fm_tables.h"

namespace {

// Register offset (low 5 bits of a slot register) to slot within a bank.
constexpr int8_t slotOfOffset[32] = {0,  1,  2,  3,  4,  5,  -1, -1, 6,  7,  8,  9,  10, 11, -1, -1,
                                     12, 13, 14, 15, 16, 17, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// Key-scale attenuation grows with pitch: the ROM entry of the top four
// F-number bits times 4, less 32 for every block below 8, never negative.
// In envelope units (0.1875 dB) that is 6 dB an octave before the KSL
// field's shift (3 and 1.5 dB for shifts 1 and 2, none for 8).
void RefreshKeyScaleLevel(FmSlot& s) {
    const FmChannel& ch = *s.channel;
    // F-number 0x200 in block 7 gives 56 * 4 - 32 = 192; KSL field 1 then halves that to 96.
    int ksl = fmKeyScaleRom[ch.fnum >> 6] * 4 - (8 - ch.block) * 32;
    if (ksl < 0) ksl = 0;
    s.egKsl = static_cast<uint16_t>(ksl);
    s.staticAtt = static_cast<uint16_t>(s.totalLevel * 4 + (ksl >> fmKeyScaleShift[s.ksl]));
}

void RefreshRates(FmSlot& s) {
    // The 4-bit ksv is used whole with ksr set, and otherwise cut to 0..3.
    s.ks = static_cast<uint8_t>(s.channel->ksv >> (s.ksr ? 0 : 2));
    // The order matches FmEnvState. With egt set the sustain rate is 0, so the level holds;
    // without it the sustain state already runs at the release rate.
    const uint8_t regs[4] = {s.attack, s.decay, static_cast<uint8_t>(s.egt ? 0 : s.release), s.release};
    for (int i = 0; i < 4; ++i) {
        int rate = s.ks + regs[i] * 4;
        s.rateReg[i] = regs[i];
        // The high part saturates at 15 while the low two bits survive: ks 5 with register 15
        // makes 65, stored as 15 and 1.
        s.rateHi[i] = static_cast<uint8_t>(rate >= 64 ? 15 : rate >> 2);
        s.rateLo[i] = static_cast<uint8_t>(rate & 3);
        // A zero register maps to fmRateOff whatever ks is, so key scaling cannot set a stopped
        // rate moving.
        s.rateIndex[i] = static_cast<uint8_t>(regs[i] == 0 ? fmRateOff : s.rateHi[i] * 4 + s.rateLo[i]);
    }
}

void RefreshPhaseIncrements(const FmChip& chip, FmSlot& s) {
    const FmChannel& ch = *s.channel;
    // Precomputes the increment for all eight vibrato positions, so vibratoOn, vibratoShift, mult,
    // fnum and block are baked in; a change to one of them needs this run again.
    for (int pos = 0; pos < 8; ++pos) {
        uint16_t f = ch.fnum;
        if (s.vibratoOn) {
            // The depth is the top three F-number bits. Positions 0 and 4 give no offset, odd ones
            // half, 2 and 6 the full depth, and 4 to 7 are negative. For 0x380 with shift 0 the
            // offsets are 0, 3, 7, 3, 0, -3, -7, -3.
            int range = (ch.fnum >> 7) & 7;
            if ((pos & 3) == 0)
                range = 0;
            else if (pos & 1)
                range >>= 1;
            range >>= chip.vibratoShift;
            if (pos & 4) range = -range;
            f = static_cast<uint16_t>(f + range);
        }
        uint32_t inc = (static_cast<uint32_t>(f) << ch.block) >> 1;
        // The table holds doubled multipliers so that mult 0 can mean one half: F-number 512 in
        // block 4 gives 4096, and mult 0 makes it 2048.
        s.phaseInc[pos] = (inc * fmMultTimes2[s.mult]) >> 1;
    }
}

// Needs the channel's fnum, block and ksv to be up to date, since all three steps read them
// through the slot's channel pointer.
void RefreshFrequencyDependents(const FmChip& chip, FmSlot& s) {
    RefreshKeyScaleLevel(s);
    RefreshRates(s);
    RefreshPhaseIncrements(chip, s);
}

// Points a slot's modulation input at the zero word, its own feedback or
// another slot's output.
void Modulate(FmSlot& s, const int16_t* word) { s.modulation = word; s.modulator = nullptr; }
void Modulate(FmSlot& s, const FmSlot& from) {
    // Keeps the address rather than the value, so later outputs are seen without rewiring.
    s.modulation = &from.out;
    s.modulator = &from;
}

// Replaces the channel's whole output list, which has room for four entries. A slot given twice is
// summed twice.
void SetOutputs(FmChip& chip, FmChannel& ch, std::initializer_list<FmSlot*> outs) {
    ch.outCount = 0;
    for (FmSlot* s : outs) ch.outSlots[ch.outCount++] = s;
    chip.listsDirty = true;
}

// Connects the slots of a channel for its algorithm code.
void SetUpAlgorithm(FmChip& chip, FmChannel& ch) {
    // A channel is wired to its slots by the reset; before it there is
    // nothing to connect.
    if (!ch.mod || !ch.car) return;
    FmSlot& m = *ch.mod;
    FmSlot& c = *ch.car;
    // The slots of these two drum channels take no modulation. Their output lists are left alone
    // here, because WriteRhythm has already set them.
    if (ch.type == FmChannelType::rhythm && (ch.number == 7 || ch.number == 8)) {
        Modulate(m, &chip.zero);
        Modulate(c, &chip.zero);
        return;
    }
    if (ch.type == FmChannelType::rhythm && ch.number == 6) {
        Modulate(m, &m.feedback);
        if (ch.con)
            Modulate(c, &chip.zero);
        else
            Modulate(c, m);
        return;
    }
    // Algorithm 8 marks the first half of a four-operator pair; the wiring for both halves is done
    // when the second half is passed in.
    if (ch.alg & 8) return;
    if (ch.alg < 4) {
        Modulate(m, &m.feedback);
        if (ch.alg & 1) {
            Modulate(c, &chip.zero);
            SetOutputs(chip, ch, {&m, &c});
        } else {
            Modulate(c, m);
            SetOutputs(chip, ch, {&c});
        }
        return;
    }
    // From here ch is the second half, so the operators run in the order p1, p2, m, c. The first
    // half's output list is emptied and the audible slots are listed on ch.
    FmChannel& p = *ch.partner;
    FmSlot& p1 = *p.mod;
    FmSlot& p2 = *p.car;
    SetOutputs(chip, p, {});
    Modulate(p1, &p1.feedback);
    // The four cases are p1 to p2 to m to c in one chain (4), p1 to p2 beside m to c (5), p1 alone
    // beside p2 to m to c (6), and p1, p2 to m, and c side by side (7).
    switch (ch.alg) {
    case 4:
        Modulate(p2, p1);
        Modulate(m, p2);
        Modulate(c, m);
        SetOutputs(chip, ch, {&c});
        break;
    case 5:
        Modulate(p2, p1);
        Modulate(m, &chip.zero);
        Modulate(c, m);
        SetOutputs(chip, ch, {&p2, &c});
        break;
    case 6:
        Modulate(p2, &chip.zero);
        Modulate(m, p2);
        Modulate(c, m);
        SetOutputs(chip, ch, {&p1, &c});
        break;
    default:
        Modulate(p2, &chip.zero);
        Modulate(m, p2);
        Modulate(c, &chip.zero);
        SetOutputs(chip, ch, {&p1, &m, &c});
        break;
    }
}

void UpdateAlgorithm(FmChip& chip, FmChannel& ch) {
    ch.alg = ch.con;
    if (chip.newMode && ch.type == FmChannelType::fourOpFirst) {
        // The two connection bits select algorithm 4 to 7: first half 1 and second half 0 give 6.
        // The number goes on the second half, whichever half was written.
        ch.partner->alg = static_cast<uint8_t>(4 + 2 * ch.con + ch.partner->con);
        ch.alg = 8;
        SetUpAlgorithm(chip, *ch.partner);
    } else if (chip.newMode && ch.type == FmChannelType::fourOpSecond) {
        ch.alg = static_cast<uint8_t>(4 + 2 * ch.partner->con + ch.con);
        ch.partner->alg = 8;
        SetUpAlgorithm(chip, ch);
    } else {
        SetUpAlgorithm(chip, ch);
    }
}

void WriteFourOpEnables(FmChip& chip, uint8_t value) {
    for (int k = 0; k < 6; ++k) {
        // Bits 0 to 2 select channels 0 to 2 and bits 3 to 5 select channels 9 to 11; the partner
        // is three channels higher.
        FmChannel& first = chip.channels[k < 3 ? k : k + 6];
        FmChannel& second = *first.partner;
        if (value & (1 << k)) {
            first.type = FmChannelType::fourOpFirst;
            second.type = FmChannelType::fourOpSecond;
            UpdateAlgorithm(chip, first);
        } else {
            first.type = FmChannelType::twoOp;
            second.type = FmChannelType::twoOp;
            // Both halves are rebuilt, because after a split one may still hold algorithm 8 and
            // the other a four-operator number.
            UpdateAlgorithm(chip, first);
            UpdateAlgorithm(chip, second);
        }
    }
}

void WriteSlot(FmChip& chip, FmSlot& s, int group, uint8_t v) {
    switch (group) {
    case 0x2:
    case 0x3:
        s.tremoloOn = (v >> 7) & 1;
        // Without tremolo the slot reads the zero word; with it, changes of the chip's tremolo
        // value reach the slot with no further register write.
        s.tremolo = s.tremoloOn ? &chip.tremoloValue : &chip.zero;
        s.vibratoOn = (v >> 6) & 1;
        s.egt = (v >> 5) & 1;
        s.ksr = (v >> 4) & 1;
        s.mult = v & 0x0F;
        RefreshRates(s);
        RefreshPhaseIncrements(chip, s);
        break;
    case 0x4:
    case 0x5:
        s.ksl = (v >> 6) & 3;
        s.totalLevel = v & 0x3F;
        RefreshKeyScaleLevel(s);
        break;
    case 0x6:
    case 0x7:
        s.attack = (v >> 4) & 0x0F;
        s.decay = v & 0x0F;
        RefreshRates(s);
        break;
    case 0x8:
    case 0x9:
        s.sustainLevel = (v >> 4) & 0x0F;
        // Sustain steps are 3 dB apart, except that field value 15 means 93 dB, hence 31.
        if (s.sustainLevel == 15) s.sustainLevel = 31;
        s.release = v & 0x0F;
        RefreshRates(s);
        break;
    default:  // 0xE0..0xFF
        // Outside the new mode just the first four waveforms can be selected. The row pointer must
        // change together with the number.
        s.waveform = chip.newMode ? (v & 7) : (v & 3);
        s.wave = fmTables.wave[s.waveform];
        break;
    }
}

void RefreshChannelSlots(FmChip& chip, FmChannel& ch) {
    RefreshFrequencyDependents(chip, *ch.mod);
    RefreshFrequencyDependents(chip, *ch.car);
}

void WriteFrequency(FmChip& chip, FmChannel& ch, bool high, uint8_t v) {
    // In the new mode the second half of a pair takes its pitch and key from the first, so its own
    // frequency writes are dropped.
    if (chip.newMode && ch.type == FmChannelType::fourOpSecond) return;
    if (high) {
        ch.fnum = static_cast<uint16_t>((ch.fnum & 0xFF) | ((v & 3) << 8));
        ch.block = (v >> 2) & 7;
    } else {
        ch.fnum = static_cast<uint16_t>((ch.fnum & 0x300) | v);
    }
    // The lowest bit is F-number bit 9, or bit 8 with noteSelect set: block 3 with 0x200 gives 7
    // or 6. This has to come before the refresh, which derives the rates from ksv.
    ch.ksv = static_cast<uint8_t>(ch.block * 2 + ((ch.fnum >> (9 - chip.noteSelect)) & 1));
    RefreshChannelSlots(chip, ch);
    bool fourOp = chip.newMode && ch.type == FmChannelType::fourOpFirst;
    if (fourOp) {
        FmChannel& p = *ch.partner;
        p.fnum = ch.fnum;
        p.block = ch.block;
        p.ksv = ch.ksv;
        RefreshChannelSlots(chip, p);
    }
    // The key bit sits in the high register, so a low write changes the pitch without touching the
    // key.
    if (!high) return;
    // Replaces bit 0 and keeps bit 1, so a slot held by its rhythm key stays held.
    auto setKey = [&](FmSlot& s) { s.key = static_cast<uint8_t>((s.key & ~1) | ((v >> 5) & 1)); };
    setKey(*ch.mod);
    setKey(*ch.car);
    if (fourOp) {
        setKey(*ch.partner->mod);
        setKey(*ch.partner->car);
    }
}

void WriteConnection(FmChip& chip, FmChannel& ch, uint8_t v) {
    ch.fb = (v >> 1) & 7;
    for (FmSlot* s : {ch.mod, ch.car}) {
        s->fb = ch.fb;
        // Feedback 1 gives shift 8 and feedback 7 gives shift 2, so a larger setting feeds back
        // more. With feedback 0 the mask is cleared.
        s->fbShift = static_cast<uint8_t>(ch.fb ? 9 - ch.fb : 0);
        s->fbMask = ch.fb ? 0xFFFF : 0;
    }
    ch.con = v & 1;
    // Must follow the store to con, from which the algorithm is computed.
    UpdateAlgorithm(chip, ch);
    if (chip.newMode) {
        ch.maskA = (v & 0x10) ? 0xFFFF : 0;
        ch.maskB = (v & 0x20) ? 0xFFFF : 0;
        ch.maskC = (v & 0x40) ? 0xFFFF : 0;
        ch.maskD = (v & 0x80) ? 0xFFFF : 0;
    } else {
        ch.maskA = ch.maskB = 0xFFFF;
        ch.maskC = ch.maskD = 0;
    }
    // Marked here as well because the masks may have changed while a rhythm channel's wiring
    // returned without calling SetOutputs.
    chip.listsDirty = true;
}

void WriteRhythm(FmChip& chip, uint8_t v) {
    uint8_t shift = (v & 0x80) ? 2 : 4;
    if (shift != chip.tremoloShift) {
        chip.tremoloShift = shift;
        chip.tremoloForce = 1;
    }
    shift = (v & 0x40) ? 0 : 1;
    if (shift != chip.vibratoShift) {
        chip.vibratoShift = shift;
        // The vibrato shift is part of the stored increments, so a new depth means rebuilding them
        // for all slots.
        for (FmSlot& s : chip.slots) RefreshPhaseIncrements(chip, s);
    }
    chip.rhythm = v & 0x3F;
    FmChannel* drums[3] = {&chip.channels[6], &chip.channels[7], &chip.channels[8]};
    // Replaces bit 1 of the key and leaves the normal key in bit 0 as it was.
    auto setRhythmKey = [&](int slot, int bit) {
        FmSlot& s = chip.slots[slot];
        s.key = static_cast<uint8_t>((s.key & 1) | (((v >> bit) & 1) << 1));
    };
    if (chip.rhythm & 0x20) {
        // Drum outputs are listed twice and so count double. Channel 6 contributes its carrier
        // alone.
        SetOutputs(chip, *drums[0], {drums[0]->car, drums[0]->car});
        for (int i = 1; i < 3; ++i) SetOutputs(chip, *drums[i], {drums[i]->mod, drums[i]->mod, drums[i]->car, drums[i]->car});
        for (FmChannel* ch : drums) {
            // The type is set before the wiring: as a two-operator channel, SetUpAlgorithm would
            // overwrite the doubled output lists just made.
            ch->type = FmChannelType::rhythm;
            SetUpAlgorithm(chip, *ch);
        }
        setRhythmKey(13, 0);
        setRhythmKey(17, 1);
        setRhythmKey(14, 2);
        setRhythmKey(16, 3);
        // Bit 4 keys both slots of channel 6, while bits 0 to 3 each key a single slot of channel
        // 7 or 8.
        setRhythmKey(12, 4);
        setRhythmKey(15, 4);
    } else {
        for (FmChannel* ch : drums) {
            // With the type back to two-operator, SetUpAlgorithm restores modulation and outputs
            // from the stored algorithm. Clearing the rhythm key bits lets a normally keyed note
            // go on.
            ch->type = FmChannelType::twoOp;
            SetUpAlgorithm(chip, *ch);
            ch->mod->key &= 1;
            ch->car->key &= 1;
        }
    }
}

}  // namespace

void FmChip_Reset(FmChip& chip, uint32_t outputRate) {
    chip.~FmChip();
    // Rebuilding in place brings back the member defaults without a copy, which the type forbids
    // because it points into itself.
    new (&chip) FmChip();
    for (int s = 0; s < fmSlotCount; ++s) {
        FmSlot& slot = chip.slots[s];
        slot.number = static_cast<uint8_t>(s);
        Modulate(slot, &chip.zero);
        slot.wave = fmTables.wave[0];
        slot.tremolo = &chip.zero;
    }
    for (int n = 0; n < fmChannelCount; ++n) {
        FmChannel& ch = chip.channels[n];
        ch.number = static_cast<uint8_t>(n);
        ch.mod = &chip.slots[fmChannelSlot[n]];
        ch.car = &chip.slots[fmChannelSlot[n] + 3];
        ch.mod->channel = &ch;
        ch.car->channel = &ch;
        int inBank = n % 9;
        // Within a bank, channels 0 to 2 pair with 3 to 5, and 6 to 8 have no partner.
        // Four-operator code dereferences the partner unchecked, so those must not get a
        // four-operator type.
        ch.partner = inBank < 3 ? &chip.channels[n + 3] : inBank < 6 ? &chip.channels[n - 3] : nullptr;
        ch.maskA = ch.maskB = 0xFFFF;
    }
    for (FmChannel& ch : chip.channels) SetUpAlgorithm(chip, ch);
    // Has to come after the channel loop, since the refresh goes through each slot's channel
    // pointer.
    for (FmSlot& s : chip.slots) RefreshFrequencyDependents(chip, s);
    // An output rate so low that no output frame would ever consume a
    // native sample would hang the resampler; the ratio is at least 1.
    uint64_t ratio = (uint64_t{outputRate} * 1024) / fmNativeRate;
    if (ratio < 1) ratio = 1;
    // The ratio is in 1/1024 units: 48000 Hz gives 988. The upper limit keeps it within the signed
    // 32-bit field.
    if (ratio > (1u << 20)) ratio = 1u << 20;
    chip.rateRatio = static_cast<int32_t>(ratio);
}

void FmChip_WriteRegister(FmChip& chip, uint16_t reg, uint8_t v) {
    // Before the first reset no channel is wired to its slots; the reset
    // clears every register anyway, so a write until then is dropped.
    if (!chip.channels[0].mod) return;
    // A new generation invalidates the idle marks and lists tagged with an older one. On
    // wrap-around the tags are cleared and counting restarts at 1, so an old tag cannot match
    // again.
    if (++chip.writeGeneration == 0) {
        for (FmSlot& s : chip.slots) s.skipTag = 0;
        chip.writeGeneration = 1;
    }
    int bank = (reg >> 8) & 1;
    int r = reg & 0xFF;
    int group = r >> 4;
    if (bank == 1 && r == 0x04) {
        WriteFourOpEnables(chip, v);
        return;
    }
    if (bank == 1 && r == 0x05) {
        // Only the flag changes here; wiring, masks and waveforms keep their values until a later
        // write recomputes them.
        chip.newMode = v & 1;
        return;
    }
    if (bank == 0 && r == 0x08) {
        // Existing ksv values stay until the channel's next frequency write.
        chip.noteSelect = (v >> 6) & 1;
        return;
    }
    switch (group) {
    case 0x0:
    case 0x1:
    case 0xD:
        return;
    case 0xA:
    case 0xB:
    case 0xC: {
        // 0xBD lies in the 0xB group but is the rhythm register, so it is taken out before the
        // channel number is decoded.
        if (r == 0xBD) {
            if (bank == 0) WriteRhythm(chip, v);
            return;
        }
        int low = r & 0x0F;
        if (low > 8) return;
        FmChannel& ch = chip.channels[low + 9 * bank];
        if (group == 0xC)
            WriteConnection(chip, ch, v);
        else
            WriteFrequency(chip, ch, group == 0xB, v);
        return;
    }
    default: {
        // Slot registers span two groups, hence five offset bits: 0x35 has offset 0x15, which is
        // slot 17, or 35 in the second bank.
        int slot = slotOfOffset[r & 0x1F];
        if (slot < 0) return;
        WriteSlot(chip, chip.slots[slot + 18 * bank], group, v);
        return;
    }
    }
}

void FmChip_QueueWrite(FmChip& chip, uint16_t reg, uint8_t value) {
    FmWriteEntry& e = chip.writes[chip.writeNext];
    if (e.reg & 0x200) {
        // The ring is full: the oldest pending write is applied now, and time
        // moves on to the sample it was due in.
        FmChip_WriteRegister(chip, e.reg & 0x1FF, e.value);
        e.reg = 0;
        // The freed entry is reused for the newest write, so reading continues with the one after
        // it.
        chip.writeRead = (chip.writeNext + 1) % fmWriteBufferSize;
        chip.nativeCounter = e.time;
    }
    // With the last write at 100 and the clock at 90, this one is due at 102; with the clock at
    // 500 it is due at 500.
    uint64_t time = chip.lastWriteTime + 2;
    if (time < chip.nativeCounter) time = chip.nativeCounter;
    e.time = time;
    // The address is cut to nine bits before 0x200 is added, and that flag tells a pending write
    // to register 0 from an empty entry.
    e.reg = static_cast<uint16_t>((reg & 0x1FF) | 0x200);
    e.value = value;
    chip.lastWriteTime = time;
    chip.writeNext = (chip.writeNext + 1) % fmWriteBufferSize;
}
