// The edition layouts the free data set can be written in.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct LayoutInfo {
    std::string name;       // hm6, hm6a, hm6a1, hm1, hm3, cvd, cvm, cv1, cv2, cv3
    int variant;            // index into gameVariants
    std::string baseExt;    // graphics and audio files
    std::string fileExt;    // maps and page file
    int mapCount;           // maps the edition holds
    int headerReduction;    // offsets the graphics header holds fewer than the edition's chunks
    int mission;            // 0, or 1..3 for the second game's missions
    bool secondGame;
    bool shareware;
    bool demoEdition;
};

const std::vector<LayoutInfo>& AllLayouts();
std::optional<LayoutInfo> FindLayout(const std::string& name);
std::string LayoutNames();  // "hm6, hm6a, ..." for messages
