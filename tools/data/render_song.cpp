// render-song DATA_DIR N OUT.wav [--seconds S] [--rate HZ]: the N-th song
// of the audio archive through the engine's sequencer and FM chip.
#include <cstdio>

#include "data/render_input.h"
#include "data/verbs.h"
#include "data/outputs.h"
#include "platform/safe_file.h"
#include "sound/sound_offline.h"
#include "variants/variants.h"

// Checks the whole command line before it opens a file. Wrong arguments return 2, while trouble
// with the data or the output returns 1 through the catch below.
int data::RenderSongVerb(const Args& args) {
    std::vector<std::string> plain;
    // A negative value means that --seconds was not given, and the song is then rendered for one
    // pass.
    double seconds = -1;
    long rate = 44100;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Options may stand anywhere among the plain arguments, and a repeated one overrides the
        // earlier value.
        if (a == "--seconds" || a == "--rate") {
            if (i + 1 >= args.size()) return ReportFailure(a + " needs a value", 2);
            const std::string& v = args[++i];
            if (a == "--rate") {
                const auto r = ParseWhole(v);
                if (!r || *r < 1000 || *r > 192000)
                    return ReportFailure("--rate must be a whole number of Hz from 1000 to 192000", 2);
                rate = *r;
            } else {
                char* end = nullptr;
                seconds = std::strtod(v.c_str(), &end);
                // Written as !(seconds > 0) so that "nan", which strtod accepts, is refused as
                // well.
                if (v.empty() || *end != '\0' || !(seconds > 0) || seconds > 3600)
                    return ReportFailure("--seconds must be a number above 0 and at most 3600", 2);
            }
        } else if (!a.empty() && a[0] == '-') {
            // This also catches a negative song number, since "-1" starts with a dash.
            return ReportFailure("render-song: unknown option \"" + a + "\"", 2);
        } else {
            plain.push_back(a);
        }
    }
    if (plain.size() != 3) return ReportFailure("usage: tolvane-data render-song DATA_DIR N OUT.wav [--seconds S] [--rate HZ]", 2);
    const auto n = ParseWhole(plain[1]);
    if (!n || *n < 0) return ReportFailure("the song number must be a whole number from 0", 2);

    try {
        OpenDataSet(plain[0]);
        const AudioArchive archive = ReadAudioArchive();
        // Songs follow three runs of soundCount chunks. With 80 sounds, firstSong is 240 and song
        // 2 is chunk 242.
        const int firstSong = 3 * CurrentVariant().soundCount;
        const int songs = archive.ChunkCount() - firstSong;
        if (songs <= 0) throw ToolError{"the audio archive holds no songs"};
        // Compared as a long, before the cast to int below, so a huge number can't wrap round into
        // a valid song.
        if (*n >= songs)
            throw ToolError{"song " + std::to_string(*n) + " is not in the archive (it holds songs 0 to " +
                            std::to_string(songs - 1) + ")"};
        const std::vector<uint8_t> chunk = archive.Chunk(firstSong + static_cast<int>(*n));
        // The length of one pass in frames at the chosen rate. It is needed even with --seconds,
        // both to refuse a song without data and for the closing message.
        const uint64_t pass = SoundOffline_SongPassFrames(chunk.data(), chunk.size(), static_cast<int>(rate));
        if (pass == 0) throw ToolError{"song " + std::to_string(*n) + " holds no register data"};
        // Adding 0.5 rounds to the nearest frame: 0.1 s at 11025 Hz is 1102.5 and becomes 1103.
        const uint64_t frames = seconds > 0 ? static_cast<uint64_t>(seconds * rate + 0.5) : pass;
        const std::vector<int16_t> out =
            SoundOffline_RenderSong(chunk.data(), chunk.size(), static_cast<int>(rate), frames);
        std::string error;
        if (!WriteWavFile(plain[2], out, 2, static_cast<int>(rate), error)) throw ToolError{error};
        std::printf("song %ld: %.2f s (one pass %.2f s) at %ld Hz -> %s\n", *n, double(frames) / rate,
                    double(pass) / rate, rate, plain[2].c_str());
    } catch (const ToolError& e) {
        return ReportFailure(e.message);
    }
    return 0;
}
