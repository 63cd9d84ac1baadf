// tolvane-data: looks into a data set. Each verb is one entry of the table
// below and lives in its own file.
#include <cstdio>
#include <string>

#include "data/verbs.h"

namespace {

struct Verb {
    const char* name;
    const char* usage;
    int (*run)(const VerbArgs& args);
};

constexpr Verb verbs[] = {
    {"render-song", "render-song DATA_DIR N OUT.wav [--seconds S] [--rate HZ]\n"
                    "      the N-th song of the audio archive (0 = the first), one pass by default,\n"
                    "      as 16-bit stereo WAV (44100 Hz by default)",
     RenderSongVerb},
    {"render-sound", "render-sound DATA_DIR N OUT.wav [--device adlib|speaker|digitized]\n"
                     "      logical sound N (0..102) on one device (adlib by default)",
     RenderSoundVerb},
};

void Usage(FILE* to) {
    std::fprintf(to, "Usage: tolvane-data VERB ARGS...\nVerbs:\n");
    for (const Verb& v : verbs) std::fprintf(to, "  %s\n", v.usage);
}

}  // namespace

int ReportFailure(const std::string& message, int status) {
    std::fprintf(stderr, "tolvane-data: %s\n", message.c_str());
    return status;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        Usage(stderr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        Usage(stdout);
        return 0;
    }
    for (const Verb& v : verbs)
        if (name == v.name) return v.run(VerbArgs(argv + 2, argv + argc));
    ReportFailure("unknown verb \"" + name + "\"", 2);
    Usage(stderr);
    return 2;
}
