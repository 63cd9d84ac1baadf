/*
 * Replaces a file through a temporary one beside it, and appends integers to a byte vector lowest
 * byte first, whatever the machine's own byte order.
 */
#include "zu_ca/ca_file_writer.h"

#include <cstdio>

bool CA_WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes) {
    const std::string temp = path + ".tmp";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may fail to reach the file only at the flush or close, so both results count
    // before the rename. Each call stands left of && so that it runs even after an earlier
    // failure.
    ok = (std::fflush(file) == 0) && ok;
    ok = (std::fclose(file) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

void CA_PutU8(std::vector<uint8_t>& out, uint8_t value) { out.push_back(value); }

void CA_PutU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void CA_PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void CA_PutI32(std::vector<uint8_t>& out, int32_t value) {
    CA_PutU32(out, static_cast<uint32_t>(value));
}
