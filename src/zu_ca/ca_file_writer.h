// Writing a whole file so that a failure never leaves a half-written file in
// place of a good one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Writes bytes to path + ".tmp" and renames it over path. Returns false
// (and removes the temporary file) when any step fails.
bool CA_WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes);

// Little-endian appenders for building files field by field.
void CA_PutU8(std::vector<uint8_t>& out, uint8_t value);
void CA_PutU16(std::vector<uint8_t>& out, uint16_t value);
void CA_PutU32(std::vector<uint8_t>& out, uint32_t value);
void CA_PutI32(std::vector<uint8_t>& out, int32_t value);
