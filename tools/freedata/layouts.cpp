/*
 * Holds the table of edition layouts and looks them up by name. Each row pairs its own extensions,
 * map count and mission with flags read from the game variant it points at, so several layouts can
 * share a variant. Lookup and the name list both walk the one table, in its order.
 */
#include "freedata/layouts.h"

#include "variants/variants.h"

namespace {

LayoutInfo Make(const char* name, int variant, const char* baseExt, const char* fileExt,
                int maps, int reduction, int mission) {
    const GameVariant& v = gameVariants[variant];
    return LayoutInfo{name,      variant,         baseExt,          fileExt,
                      maps,      reduction,       mission,          v.isSecondGame,
                      v.isShareware, v.isDemoEdition};
}

}  // namespace

const std::vector<LayoutInfo>& AllLayouts() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::vector<LayoutInfo> layouts = {
        Make("hm6", 0, "hm6", "hm6", 60, 0, 0),   Make("hm6a", 1, "hm6", "hm6", 60, 0, 0),
        Make("hm6a1", 2, "hm6", "hm6", 60, 0, 0), Make("hm1", 3, "hm1", "hm1", 10, 5, 0),
        Make("hm3", 1, "hm3", "hm3", 30, 3, 0),   Make("cvd", 4, "cvd", "cvd", 21, 0, 0),
        Make("cvm", 5, "cvm", "cvm", 21, 0, 0),   Make("cv1", 4, "cvd", "cv1", 21, 0, 1),
        Make("cv2", 4, "cvd", "cv2", 21, 0, 2),   Make("cv3", 4, "cvd", "cv3", 21, 0, 3),
    };
    return layouts;
}

std::optional<LayoutInfo> FindLayout(const std::string& name) {
    // The match is exact and case-sensitive; the caller gets a copy, or nullopt for an unknown
    // name.
    for (const LayoutInfo& l : AllLayouts())
        if (l.name == name) return l;
    return std::nullopt;
}

std::string LayoutNames() {
    std::string names;
    for (const LayoutInfo& l : AllLayouts()) {
        if (!names.empty()) names += ", ";
        names += l.name;
    }
    return names;
}
