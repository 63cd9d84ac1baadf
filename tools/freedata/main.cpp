// tolvane-freedata: writes Tolvane's own free data set in the layout of any
// edition.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "freedata/assemble.h"
#include "freedata/icon.h"
#include "freedata/layouts.h"
#include "freedata/preview.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "Usage: tolvane-freedata OUTDIR [--layout NAME] [--preview DIR]\n"
                 "       tolvane-freedata --icon FILE.png [SIZE]\n"
                 "Writes the free data set into OUTDIR.\n"
                 "  --layout NAME   one of %s (default: hm6)\n"
                 "  --preview DIR   also write contact sheets (PNG) of the walls, sprites,\n"
                 "                  pictures and maps into DIR\n"
                 "  --icon FILE     writes the program's icon, SIZE x SIZE pixels (default 128)\n",
                 LayoutNames().c_str());
}

}  // namespace

// Options are read left to right, then the layout is looked up before anything is written, so a
// bad name leaves no directory behind. The exit code is 2 for a mistake on the command line, 1
// when the work itself fails and 0 on success or after a request for help.
int main(int argc, char** argv) {
    std::string outDir, layoutName = "hm6", previewDir;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A value option needs another word after it. A trailing "--layout" with none fails this
        // test, and since it begins with a dash it ends up as an unexpected argument.
        if (arg == "--layout" && i + 1 < argc) {
            layoutName = argv[++i];
        } else if (arg == "--preview" && i + 1 < argc) {
            previewDir = argv[++i];
        } else if (arg == "--icon" && i + 1 < argc) {
            const std::string path = argv[++i];
            // The size is peeked at without advancing i, because this branch returns straight
            // away. Text that is not a number reaches WriteIcon as 0.
            const int size = i + 1 < argc ? std::atoi(argv[i + 1]) : 128;
            const std::string error = WriteIcon(path, size);
            if (!error.empty()) std::fprintf(stderr, "tolvane-freedata: %s\n", error.c_str());
            return error.empty() ? 0 : 1;
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else if (!arg.empty() && arg[0] != '-' && outDir.empty()) {
            outDir = arg;
        } else {
            std::fprintf(stderr, "tolvane-freedata: unexpected argument \"%s\"\n", arg.c_str());
            Usage();
            return 2;
        }
    }
    if (outDir.empty()) {
        Usage();
        return 2;
    }
    auto layout = FindLayout(layoutName);
    if (!layout) {
        std::fprintf(stderr, "tolvane-freedata: unknown layout \"%s\" (known: %s)\n",
                     layoutName.c_str(), LayoutNames().c_str());
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    // Success is judged by the directory being there, so one that already exists is accepted. The
    // error code only adds detail to the message.
    if (!std::filesystem::is_directory(outDir)) {
        std::fprintf(stderr, "tolvane-freedata: cannot create the directory \"%s\"%s%s\n",
                     outDir.c_str(), ec ? ": " : "", ec ? ec.message().c_str() : "");
        return 1;
    }
    std::string error = WriteDataSet(*layout, outDir);
    // The contact sheets are made only after the data set was written without error, so the first
    // failure is the one reported.
    if (error.empty() && !previewDir.empty()) error = WritePreview(*layout, previewDir);
    if (!error.empty()) {
        std::fprintf(stderr, "tolvane-freedata: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
