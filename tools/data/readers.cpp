/*
 * Turns whole files into plain values: WAV bytes into samples, JSON text into a tree, a PNG into
 * palette indexes. A caller loads the bytes, for instance with ReadWholeFile, and hands them to
 * one of the parsers. Each parser resets its result first and then returns true, or false with a
 * message that reads on from the file's name. ToUnsigned8 is a second step on what ReadWav filled
 * in. The parsers keep no state from one call to the next.
 */
#include "data/readers.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "imagefile/png_writer.h"

namespace data {
namespace {

bool Fail(std::string* problem, const std::string& text) {
    if (problem) *problem = text;
    return false;
}

}  // namespace

// Reads in 64 KiB pieces until fread gives nothing, so the size need not be known beforehand.
// After a failure out is empty and holds no part of the file.
bool ReadWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>* out, std::string* problem) {
    out->clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return Fail(problem, "cannot be opened");
    uint8_t buffer[65536];
    bool ok = true;
    for (;;) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, f);
        if (got == 0) break;
        // Checked before the piece is appended, so out does not grow past maxBytes; a file of
        // exactly maxBytes still passes.
        if (out->size() + got > maxBytes) {
            ok = Fail(problem, "is larger than " + std::to_string(maxBytes >> 20) + " MiB");
            break;
        }
        out->insert(out->end(), buffer, buffer + got);
    }
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and
    // has to be asked before fclose.
    if (ok && std::ferror(f)) ok = Fail(problem, "cannot be read");
    std::fclose(f);
    if (!ok) out->clear();
    return ok;
}

// ---- WAV -------------------------------------------------------------------

namespace {

constexpr uint16_t pcmFormat = 1, floatFormat = 3, extensibleFormat = 0xFFFE;

// Scales one sample to -1..1 by dividing by half its range. 8-bit samples are unsigned around 128,
// so 0 gives -1 and 255 gives 127/128; wider ones are signed. The default case means 32 bits,
// since ReadWav lets only 8, 16, 24 and 32 through.
float Sample(const uint8_t* p, int bits, bool floating) {
    switch (bits) {
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<int16_t>(ReadLE16(p)) / 32768.0f;
    case 24: {
        // The shift up puts the 24-bit sign in bit 31 and the shift down spreads it over the top
        // byte: 0xFFFFFF becomes 0xFFFFFF00 and then -1.
        int32_t v = static_cast<int32_t>(ReadLE24(p) << 8) >> 8;
        return static_cast<float>(v / 8388608.0);
    }
    default: {
        const uint32_t raw = ReadLE32(p);
        if (floating) {
            float f;
            std::memcpy(&f, &raw, 4);
            if (!std::isfinite(f)) return 0;
            return std::clamp(f, -1.0f, 1.0f);
        }
        return static_cast<float>(static_cast<int32_t>(raw) / 2147483648.0);
    }
    }
}

}  // namespace

bool ReadWav(ByteView bytes, WavSound* out, std::string* problem) {
    *out = {};
    if (!bytes.Holds(0, 12) || std::memcmp(bytes.data, "RIFF", 4) != 0 || std::memcmp(bytes.data + 8, "WAVE", 4) != 0)
        return Fail(problem, "is not a WAV file (no RIFF/WAVE header)");
    // The format and data chunks are accepted in either order, so the checks that need both wait
    // until the walk is over. If a kind occurs twice, the last one counts.
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
    ByteView samples;
    bool haveData = false;
    // Chunks follow one another, each padded to an even length; a chunk
    // that claims more than the file holds is cut to what is there.
    for (size_t at = 12; bytes.Holds(at, 8);) {
        const uint8_t* id = bytes.data + at;
        const uint32_t size = ReadLE32(bytes.data + at + 4);
        const ByteView body = bytes.Sub(at + 8, size);
        if (!std::memcmp(id, "fmt ", 4)) {
            if (body.size < 16) return Fail(problem, "has a format chunk of " + std::to_string(body.size) + " bytes");
            format = ReadLE16(body.data);
            channels = ReadLE16(body.data + 2);
            rate = ReadLE32(body.data + 4);
            blockAlign = ReadLE16(body.data + 12);
            bits = ReadLE16(body.data + 14);
            if (format == extensibleFormat) {
                // The sub-format's first two bytes are at offset 24, so 26 bytes are needed. They
                // replace the 0xFFFE tag and are then checked like a plain format.
                if (body.size < 26) return Fail(problem, "has an extensible format chunk without its sub-format");
                format = ReadLE16(body.data + 24);
            }
            haveFormat = true;
        } else if (!std::memcmp(id, "data", 4)) {
            samples = body;
            haveData = true;
        }
        // A chunk claiming more than the whole file is the last one. Leaving here also keeps the
        // sum below from wrapping where size_t has 32 bits.
        if (size > bytes.size) break;
        at += 8 + size + (size & 1);
    }
    if (!haveFormat) return Fail(problem, "has no format chunk");
    if (!haveData) return Fail(problem, "has no data chunk");
    if (format != pcmFormat && format != floatFormat)
        return Fail(problem, "is in format " + std::to_string(format) + "; only PCM and float samples are read");
    const bool floating = format == floatFormat;
    if (floating ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return Fail(problem, "has " + std::to_string(bits) + "-bit samples");
    if (channels < 1 || channels > 8) return Fail(problem, "has " + std::to_string(channels) + " channels");
    if (rate < 1000 || rate > 384000) return Fail(problem, "has a rate of " + std::to_string(rate) + " Hz");
    const size_t sampleBytes = bits / 8u;
    // Must match exactly: 16-bit stereo needs 2 * 2 = 4. After this blockAlign is not zero, which
    // the division below relies on, and each channel's sample lies inside its frame.
    if (blockAlign != sampleBytes * channels)
        return Fail(problem, "has frames of " + std::to_string(blockAlign) + " bytes for " + std::to_string(channels) +
                                 " channels of " + std::to_string(bits) + " bits");
    // Rounds down, so a frame cut off at the end is dropped: 10 bytes of 4-byte frames give 2.
    const size_t frames = samples.size / blockAlign;
    out->rate = static_cast<int>(rate);
    out->channels = channels;
    out->bits = bits;
    out->floating = floating;
    out->mono.resize(frames);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += Sample(samples.data + f * blockAlign + c * sampleBytes, bits, floating);
        out->mono[f] = sum / channels;
    }
    if (bits == 8 && channels == 1) out->unsigned8.assign(samples.data, samples.data + frames);
    return true;
}

std::vector<uint8_t> ToUnsigned8(const WavSound& sound, int rate) {
    if (sound.rate == rate && !sound.unsigned8.empty()) return sound.unsigned8;
    // Puts silence at 128: -1 gives 0, 0 gives 128, and 1 gives 256, which the clamp brings down
    // to 255.
    auto quantize = [](double v) {
        return static_cast<uint8_t>(std::clamp<long>(std::lround(v * 128.0 + 128.0), 0, 255));
    };
    const size_t in = sound.mono.size();
    std::vector<uint8_t> out;
    if (in == 0 || sound.rate <= 0 || rate <= 0) return out;
    const double step = static_cast<double>(sound.rate) / rate;  // input samples per output sample
    // A sound that is not empty gives at least one sample. From 44100 Hz to 7042 Hz the step is
    // about 6.26, so 44100 samples become 7042.
    const size_t count = std::max<size_t>(1, static_cast<size_t>(std::llround(in / step)));
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        double value;
        if (step > 1) {
            // Fewer samples: each is the mean of the input it spans, which
            // keeps what lies above the new rate's half from folding back.
            const size_t from = std::min(in - 1, static_cast<size_t>(i * step));
            // At step 2.5 output 0 averages inputs 0 and 1, and output 1 averages 2, 3 and 4. The
            // clamp keeps the span at least one sample long and inside the input.
            const size_t to = std::clamp(static_cast<size_t>((i + 1) * step), from + 1, in);
            double sum = 0;
            for (size_t j = from; j < to; ++j) sum += sound.mono[j];
            value = sum / static_cast<double>(to - from);
        } else {
            const double at = i * step;
            const size_t j = std::min(in - 1, static_cast<size_t>(at));
            // A linear blend of two neighbours: at step 0.5 output 3 sits at 1.5 and is the mean
            // of samples 1 and 2. At the end the last sample is its own neighbour.
            const double t = at - j;
            value = sound.mono[j] * (1 - t) + sound.mono[std::min(in - 1, j + 1)] * t;
        }
        out[i] = quantize(value);
    }
    return out;
}

// ---- JSON ------------------------------------------------------------------

const Json* Json::Get(std::string_view key) const {
    // A linear search: when an object names a member twice, the first is found.
    if (type != Type::Object) return nullptr;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return &values[i];
    return nullptr;
}

bool Json::IsWhole(long lo, long hi) const {
    return type == Type::Number && number == std::floor(number) && number >= lo && number <= hi;
}

namespace {

constexpr int maxDepth = 64;
constexpr size_t maxJsonBytes = size_t{64} << 20;

// A recursive-descent parser whose methods all move one cursor, at, forward. The first fault is
// kept in error, and false is passed straight up to ParseJson.
struct JsonParser {
    std::string_view text;
    size_t at = 0;
    std::string error;

    bool Fail(const std::string& what) {
        if (error.empty()) {
            const size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + std::min(at, text.size()), '\n'));
            error = "line " + std::to_string(line) + ": " + what;
        }
        return false;
    }
    void Space() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
    }
    bool Literal(std::string_view word) {
        if (text.substr(at, word.size()) != word) return Fail("unexpected text");
        at += word.size();
        return true;
    }
    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // Entered with at on the opening quote and left just past the closing one. It appends, so out
    // has to be empty on entry.
    bool String(std::string* out) {
        ++at;  // the opening quote
        while (at < text.size()) {
            const char c = text[at++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
            if (c != '\\') {
                *out += c;
                continue;
            }
            if (at >= text.size()) break;
            const char e = text[at++];
            switch (e) {
            case '"': case '\\': case '/': *out += e; break;
            case 'b': *out += '\b'; break;
            case 'f': *out += '\f'; break;
            case 'n': *out += '\n'; break;
            case 'r': *out += '\r'; break;
            case 't': *out += '\t'; break;
            case 'u': {
                if (at + 4 > text.size()) return Fail("short \\u escape");
                unsigned code = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = Hex(text[at + i]);
                    if (h < 0) return Fail("bad \\u escape");
                    code = code * 16 + static_cast<unsigned>(h);
                }
                at += 4;
                // Names hold single bytes; the exporter writes those it
                // cannot print as \u00XX.
                if (code < 0x100) {
                    *out += static_cast<char>(code);
                } else if (code < 0x800) {
                    *out += static_cast<char>(0xC0 | code >> 6);
                    *out += static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    *out += static_cast<char>(0xE0 | code >> 12);
                    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    *out += static_cast<char>(0x80 | (code & 0x3F));
                }
                break;
            }
            default: return Fail(std::string("unknown escape \\") + e);
            }
        }
        return Fail("string without its closing quote");
    }
    bool Number(Json* out) {
        // Gathers any characters a number may hold and leaves the judging to strtod: 1-2 is
        // gathered whole, strtod stops at the minus, and the leftover makes it a bad number. 1e999
        // overflows to infinity and is refused too.
        const size_t start = at;
        if (at < text.size() && text[at] == '-') ++at;
        while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.' ||
                                    text[at] == 'e' || text[at] == 'E' || text[at] == '+' || text[at] == '-'))
            ++at;
        const std::string number(text.substr(start, at - start));
        char* end = nullptr;
        out->number = std::strtod(number.c_str(), &end);
        if (number.empty() || *end != '\0' || !std::isfinite(out->number)) return Fail("bad number \"" + number + "\"");
        out->type = Json::Type::Number;
        return true;
    }
    // depth grows with each nested list or object and bounds the recursion, so deep nesting ends
    // in a message and not in a used-up stack. out must be a fresh Json, because null sets no type
    // and relies on the default.
    bool Value(Json* out, int depth) {
        if (depth > maxDepth) return Fail("nested too deeply");
        Space();
        if (at >= text.size()) return Fail("unexpected end of the text");
        const char c = text[at];
        if (c == '{') {
            out->type = Json::Type::Object;
            ++at;
            Space();
            if (at < text.size() && text[at] == '}') return ++at, true;
            for (;;) {
                Space();
                if (at >= text.size() || text[at] != '"') return Fail("expected a member name in quotes");
                std::string key;
                if (!String(&key)) return false;
                Space();
                if (at >= text.size() || text[at] != ':') return Fail("expected ':' after \"" + key + "\"");
                ++at;
                out->keys.push_back(std::move(key));
                out->values.emplace_back();
                if (!Value(&out->values.back(), depth + 1)) return false;
                Space();
                if (at < text.size() && text[at] == ',') {
                    ++at;
                    continue;
                }
                if (at < text.size() && text[at] == '}') return ++at, true;
                return Fail("expected ',' or '}' in an object");
            }
        }
        if (c == '[') {
            out->type = Json::Type::Array;
            ++at;
            Space();
            if (at < text.size() && text[at] == ']') return ++at, true;
            for (;;) {
                out->items.emplace_back();
                // A comma must be followed by a value: in [1,] this call meets the closing bracket
                // and fails.
                if (!Value(&out->items.back(), depth + 1)) return false;
                Space();
                if (at < text.size() && text[at] == ',') {
                    ++at;
                    continue;
                }
                if (at < text.size() && text[at] == ']') return ++at, true;
                return Fail("expected ',' or ']' in a list");
            }
        }
        if (c == '"') {
            out->type = Json::Type::String;
            return String(&out->text);
        }
        if (c == 't' || c == 'f') {
            out->type = Json::Type::Bool;
            out->boolean = c == 't';
            return Literal(c == 't' ? "true" : "false");
        }
        if (c == 'n') return Literal("null");
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) return Number(out);
        return Fail(std::string("unexpected character '") + c + "'");
    }
};

}  // namespace

bool ParseJson(std::string_view text, Json* out, std::string* problem) {
    *out = {};
    if (text.size() > maxJsonBytes) return Fail(problem, "is larger than 64 MiB");
    JsonParser parser{text, 0, {}};
    if (!parser.Value(out, 0)) return Fail(problem, parser.error);
    parser.Space();
    if (parser.at != text.size()) {
        parser.Fail("text after the end of the value");
        return Fail(problem, parser.error);
    }
    return true;
}

// ---- PNG to palette ----------------------------------------------------------

bool DecodePngToPalette(ByteView bytes, const IndexedImage* hint, PaletteImage* out, std::string* problem) {
    *out = {};
    PngImage png;
    if (!DecodePng(bytes.data, bytes.size, &png)) return Fail(problem, "is not a PNG file libpng can read");
    uint8_t palette[256][3];
    for (int i = 0; i < 256; ++i) PaletteRgb(static_cast<uint8_t>(i), palette[i]);
    // A hint of another size cannot be matched pixel by pixel and is ignored, not refused. Its
    // pixel count is checked too, because it is indexed by i below.
    const bool useHint = hint && hint->width == png.width && hint->height == png.height &&
                         hint->pixels.size() == static_cast<size_t>(png.width) * png.height;
    out->width = png.width;
    out->height = png.height;
    IndexedImage& image = out->image;
    image.width = png.width;
    image.height = png.height;
    const size_t count = static_cast<size_t>(png.width) * png.height;
    image.pixels.assign(count, 0);
    image.opaque.assign(count, true);
    // Most images repeat few colours; remember each colour's entry.
    std::vector<std::pair<uint32_t, uint8_t>> memo;
    // Takes the entry with the smallest weighted distance; on a tie the lowest index stays, since
    // only a smaller distance replaces it.
    auto nearest = [&](const uint8_t* rgb, bool* exact) {
        const uint32_t key = uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
        for (const auto& [k, v] : memo)
            if (k == key) {
                *exact = palette[v][0] == rgb[0] && palette[v][1] == rgb[1] && palette[v][2] == rgb[2];
                return v;
            }
        int best = 0;
        long bestDistance = -1;
        for (int i = 0; i < 256; ++i) {
            // Weighted as the eye weighs the three primaries.
            const long dr = palette[i][0] - rgb[0], dg = palette[i][1] - rgb[1], db = palette[i][2] - rgb[2];
            const long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (bestDistance < 0 || distance < bestDistance) best = i, bestDistance = distance;
            if (distance == 0) break;
        }
        // The memo is searched from its start for each lookup, so its length is capped; colours
        // that no longer fit go through the palette search every time.
        if (memo.size() < 4096) memo.emplace_back(key, static_cast<uint8_t>(best));
        *exact = bestDistance == 0;
        return static_cast<uint8_t>(best);
    };
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* px = &png.rgba[i * 4];
        // Uncovered pixels keep index 0 from the assign above and do not count as inexact.
        if (px[3] < 128) {
            image.opaque[i] = false;
            continue;
        }
        if (useHint) {
            // The search would pick the lower of two equal entries; the hint keeps the index the
            // pixel had, so an unedited image comes back unchanged.
            const uint8_t* h = palette[hint->pixels[i]];
            if (h[0] == px[0] && h[1] == px[1] && h[2] == px[2]) {
                image.pixels[i] = hint->pixels[i];
                continue;
            }
        }
        bool exact = false;
        image.pixels[i] = nearest(px, &exact);
        out->inexact += !exact;
    }
    return true;
}

}  // namespace data
