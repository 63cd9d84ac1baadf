#include "freedata/assemble.h"

#include "freedata/content.h"

std::string WriteDataSet(const LayoutInfo&, const std::string&) {
    return "the data set writer is not built yet";
}
