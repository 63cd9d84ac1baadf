/*
 * Writes to a ".part" file beside the target and renames it into place once writing and closing
 * have both succeeded.
 */
#include "data/platform_writes.h"

#include <cstdio>

namespace data {

bool WriteFileSafely(const std::string& path, const uint8_t* bytes, size_t size) {
    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    const bool written = size == 0 || std::fwrite(bytes, 1, size, file) == size;
    // Buffered bytes may fail to reach the disk until fclose, so its result counts too.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace data
