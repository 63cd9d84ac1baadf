// A data file as the archive readers see it: an open file on disk or bytes
// already in memory (given by the caller, who keeps them alive while the
// source is open). Reads are by offset and all-or-nothing.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "platform/bytes.h"

class DataSource {
public:
    DataSource() = default;
    ~DataSource() { Close(); }
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;
    DataSource(DataSource&& other) noexcept { *this = std::move(other); }
    DataSource& operator=(DataSource&& other) noexcept {
        if (this != &other) {
            Close();
            file_ = std::exchange(other.file_, nullptr);
            memory_ = std::exchange(other.memory_, ByteView{nullptr, 0});
            size_ = std::exchange(other.size_, 0);
            position_ = std::exchange(other.position_, 0);
            open_ = std::exchange(other.open_, false);
        }
        return *this;
    }

    // Not open when the file cannot be opened or its size not be found.
    static DataSource OpenFile(const std::string& path) {
        DataSource s;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return s;
        long size = -1;
        if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
        if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
            std::fclose(f);
            return s;
        }
        s.file_ = f;
        s.size_ = static_cast<uint64_t>(size);
        s.open_ = true;
        return s;
    }
    static DataSource Memory(ByteView bytes) {
        DataSource s;
        s.memory_ = bytes;
        s.size_ = bytes.data ? bytes.size : 0;
        s.open_ = true;
        return s;
    }

    bool IsOpen() const { return open_; }
    uint64_t Size() const { return size_; }

    // Reads exactly bytes bytes from offset; false (with nothing promised
    // about destination) when they are not all there.
    bool ReadAt(uint64_t offset, void* destination, size_t bytes) {
        if (!open_ || offset > size_ || size_ - offset < bytes) return false;
        if (bytes == 0) return true;
        if (!file_) {
            std::memcpy(destination, memory_.data + offset, bytes);
            return true;
        }
        if (position_ != offset) {
            if (offset > static_cast<uint64_t>(LONG_MAX) ||
                std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) {
                position_ = UINT64_MAX;
                return false;
            }
        }
        const bool ok = std::fread(destination, 1, bytes, file_) == bytes;
        position_ = ok ? offset + bytes : UINT64_MAX;
        return ok;
    }

    void Close() {
        if (file_) std::fclose(file_);
        file_ = nullptr;
        memory_ = {nullptr, 0};
        size_ = 0;
        open_ = false;
        position_ = 0;
    }

private:
    FILE* file_ = nullptr;
    ByteView memory_{nullptr, 0};
    uint64_t size_ = 0;
    uint64_t position_ = 0;
    bool open_ = false;
};
