// tolvane-data build: a data set made from a folder laid out as export
// writes it, over a base data set that gives whatever the folder leaves out.
#pragma once

#include <string>
#include <vector>

namespace data {

struct BuildOptions {
    std::string in;      // the folder of edited files
    std::string out;     // the data set to write
    std::string layout;  // empty: the folder's edition.json, else the base's, else hm6
    std::string base;    // empty: the free data set of the layout
    // Encode every item from the folder even where it equals the base (the
    // default keeps the base's own bytes for what did not change, and its
    // files whole where nothing in them changed).
    bool encodeAll = false;
};

// One problem: the file it is in (relative to the folder, or a data set
// file) and what is wrong.
struct BuildProblem {
    std::string file;
    std::string what;
};

struct BuildReport {
    std::vector<BuildProblem> problems;  // empty: the set was written
    std::vector<std::string> notes;      // what was taken from the folder, for the user
};

// Builds the set; on any problem nothing is left in opts.out (a set that
// was there before stays as it was).
BuildReport BuildDataSet(const BuildOptions& opts);

// The layout name of an edition of the data tool's data sets ("hm6", ...).
std::string LayoutOfDataSet(int variant, const std::string& baseExt, const std::string& fileExt);

}  // namespace data
