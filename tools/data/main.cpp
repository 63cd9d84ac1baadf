// tolvane-data: looks into a data set of any edition.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/verbs.h"

namespace {

// One row of the verb table. The int that run returns becomes the exit status of the whole tool.
struct Verb {
    const char* name;
    const char* usage;
    int (*run)(const data::Args&);
};

// Printed in this order by Usage and matched by exact name in main, so a new verb needs a row here
// and no other change in dispatch.
const Verb verbs[] = {
    {"info", "info DATA_DIR", data::InfoVerb},
    {"check", "check DATA_DIR", data::CheckVerb},
    {"export", "export DATA_DIR OUT_DIR [--only walls,sprites,pictures,fonts,tiles,maps,sounds,songs,texts]",
     data::ExportVerb},
    {"build", "build IN_DIR OUT_DIR [--layout NAME] [--base DIR] [--encode-all]", data::BuildVerb},
    {"render-song", "render-song DATA_DIR N OUT.wav [--seconds S] [--rate HZ]", data::RenderSongVerb},
    {"render-sound", "render-sound DATA_DIR N OUT.wav [--device adlib|speaker|digitized]", data::RenderSoundVerb},
};

// Returns 2 for main to pass on when the verb is missing or unknown; the help options print the
// same text but exit with 0.
int Usage() {
    std::fprintf(stderr, "usage: tolvane-data VERB ARGUMENTS...\n");
    for (const Verb& v : verbs) std::fprintf(stderr, "  tolvane-data %s\n", v.usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        Usage();
        return 0;
    }
    for (const Verb& v : verbs)
        if (!std::strcmp(argv[1], v.name)) return v.run(data::Args(argv + 2, argv + argc));
    std::fprintf(stderr, "tolvane-data: unknown verb \"%s\"\n", argv[1]);
    return Usage();
}
