// render-sound DATA_DIR N OUT.wav [--device adlib|speaker|digitized]:
// logical sound N as one device plays it.
#include <cstdio>
#include <cstring>

#include "data/render_input.h"
#include "data/verbs.h"
#include "data/outputs.h"
#include "platform/safe_file.h"
#include "sound/digi_map.h"
#include "sound/sound.h"
#include "sound/sound_offline.h"
#include "variants/variants.h"
#include "zu_ca/ca_audio.h"
#include "zu_pm/zu_pm.h"

namespace {

constexpr int rate = 44100;

// Unpacks the chunk's little-endian header into an FmEffect by hand, so neither struct padding nor
// host byte order matters.
std::vector<int16_t> RenderAdlib(const AudioArchive& archive, int n) {
    const int c = AudioChunkOf(audioFmBase + n);
    const std::vector<uint8_t> chunk = archive.Chunk(c);
    // A missing chunk comes back empty and fails here too. The test also guards the fixed reads up
    // to byte 22 below, so fmEffectHeaderBytes must stay at 23 or more.
    if (chunk.size() < static_cast<size_t>(fmEffectHeaderBytes))
        throw ToolError{"sound " + std::to_string(n) + " has no AdLib version in this data set"};
    FmEffect e{};
    e.length = chunk[0] | (chunk[1] << 8) | (chunk[2] << 16) | (static_cast<uint32_t>(chunk[3]) << 24);
    e.priority = static_cast<uint16_t>(chunk[4] | (chunk[5] << 8));
    std::memcpy(e.instrument, chunk.data() + 6, 16);
    e.block = chunk[22];
    e.noteBytes = static_cast<uint32_t>(chunk.size()) - fmEffectHeaderBytes;
    // Points into chunk without copying, so chunk must live until the effect has been rendered.
    e.notes = chunk.data() + fmEffectHeaderBytes;
    // The header may claim more notes than the chunk holds: a length of 200 with 150 note bytes is
    // cut to 150.
    if (e.length > e.noteBytes) e.length = e.noteBytes;
    return SoundOffline_RenderFmEffect(e, rate, rate / 4);
}

std::vector<int16_t> RenderSpeaker(const AudioArchive& archive, int n) {
    const std::vector<uint8_t> chunk = archive.Chunk(AudioChunkOf(audioPcBase + n));
    // Six bytes or fewer leave no tone data after the header.
    if (chunk.size() <= 6) throw ToolError{"sound " + std::to_string(n) + " has no PC-speaker version in this data set"};
    return SoundOffline_RenderSpeaker(chunk.data(), chunk.size(), rate);
}

// Goes from the logical sound to its digitized number, then to its entry in digiList, and from
// there to the page with its samples.
std::vector<int16_t> RenderDigitized(int n) {
    const GameVariant& v = CurrentVariant();
    const DigiSoundTables tables = DigiSoundTablesFor(v.isSecondGame, v.isShareware, v.isDemoEdition);
    int digi = -1;
    // The search runs on after a match, so a row in the second table overrides one for the same
    // sound in the first.
    for (const auto table : {tables.first, tables.second})
        for (const DigiSoundRow& row : table)
            if (row.sound == n) digi = row.digi;
    if (digi < 0) throw ToolError{"sound " + std::to_string(n) + " has no digitized version in this edition"};
    // Must be in place before the page file is loaded, so that an engine error there reaches the
    // verb as a ToolError.
    EngineErrorTrap trap;
    PM_LoadPageFile();
    SD_BuildDigiList();
    // The table belongs to the edition but the list comes from the page file, so the number has to
    // be checked before it is used as an index.
    if (digi >= digiCount) throw ToolError{"the page file lists no digitized sound " + std::to_string(digi)};
    const DigiSound& d = digiList[static_cast<size_t>(digi)];
    std::vector<int16_t> out;
    if (d.length > 0) {
        const uint8_t* bytes = PM_GetPage(pmFirstSoundPage + static_cast<int>(d.startPage));
        std::string error;
        // The conversion has to finish before PM_ReleasePageFile, as bytes points at page memory.
        if (!SoundOffline_ConvertDigitized(bytes, d.length, rate, out, error)) throw ToolError{error};
    }
    PM_ReleasePageFile();
    return out;
}

}  // namespace

int data::RenderSoundVerb(const Args& args) {
    std::vector<std::string> plain;
    std::string device = "adlib";
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--device") {
            if (i + 1 >= args.size()) return ReportFailure("--device needs adlib, speaker or digitized", 2);
            device = args[++i];
            if (device != "adlib" && device != "speaker" && device != "digitized")
                return ReportFailure("unknown device \"" + device + "\" (adlib, speaker or digitized)", 2);
        } else if (!args[i].empty() && args[i][0] == '-') {
            return ReportFailure("render-sound: unknown option \"" + args[i] + "\"", 2);
        } else {
            plain.push_back(args[i]);
        }
    }
    if (plain.size() != 3)
        return ReportFailure("usage: tolvane-data render-sound DATA_DIR N OUT.wav [--device adlib|speaker|digitized]", 2);
    const auto n = ParseWhole(plain[1]);
    // The range test comes before the casts to int below, which therefore lose nothing.
    if (!n || *n < 0 || *n >= soundIds) return ReportFailure("the sound number must be from 0 to 102", 2);

    try {
        OpenDataSet(plain[0]);
        std::vector<int16_t> out;
        // Digitized sounds come from the page file, so the audio archive isn't read for them.
        if (device == "digitized") {
            out = RenderDigitized(static_cast<int>(*n));
        } else {
            const AudioArchive archive = ReadAudioArchive();
            out = device == "adlib" ? RenderAdlib(archive, static_cast<int>(*n))
                                    : RenderSpeaker(archive, static_cast<int>(*n));
        }
        std::string error;
        if (!WriteWavFile(plain[2], out, 2, rate, error)) throw ToolError{error};
        // The samples are interleaved stereo, so 88200 values are 44100 frames, or 1.000 s.
        std::printf("sound %ld (%s): %.3f s -> %s\n", *n, device.c_str(), double(out.size() / 2) / rate,
                    plain[2].c_str());
    } catch (const ToolError& e) {
        return ReportFailure(e.message);
    }
    return 0;
}
