/*
 * Builds a 16-bit PCM WAV file in memory and hands it to SYS_ReplaceFile in one piece. The helpers
 * append each header field in the byte order the format requires.
 */
#include "data/wav.h"

#include "platform/safe_file.h"

namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first, which together with Put16 gives little-endian order on any host.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int channels, int rate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // The RIFF size leaves out the 8 bytes before its own end: 100 stereo frames make 400 data
    // bytes, a 444-byte file and a field of 436.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, static_cast<uint32_t>(channels));
    Put32(b, static_cast<uint32_t>(rate));
    Put32(b, static_cast<uint32_t>(rate * channels * 2));
    Put16(b, static_cast<uint32_t>(channels * 2));
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (int16_t s : samples) Put16(b, static_cast<uint16_t>(s));
    return b;
}

bool WriteWavFile(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate,
                  std::string& error) {
    const std::vector<uint8_t> bytes = EncodeWav(samples, channels, rate);
    const FileWriteResult written = SYS_ReplaceFile(path, ByteView(bytes));
    // On success error is left as it was, so callers must go by the result.
    if (!written.ok) error = "cannot write \"" + path + "\": " + written.error;
    return written.ok;
}
