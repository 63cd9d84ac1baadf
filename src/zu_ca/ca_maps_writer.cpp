// The map archive writer and its two compressors.
#include "zu_ca/ca_maps_writer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "paths/paths.h"
#include "platform/bytes.h"
#include "platform/safe_file.h"

namespace {

// A run's count fills one 16-bit word, while a copy's count and near distance fill one byte each.
// Longer stretches are therefore split, and sources more than 255 words back need the far form.
constexpr int32_t maxRun = 0xFFFF;
constexpr int32_t maxCopyCount = 255;
constexpr int32_t maxNearDistance = 255;
constexpr int32_t maxFarSource = 0xFFFF;
// Count, tag and distance make 3 bytes; count, tag and a 16-bit source make 4. Best weighs matches
// with these sizes, so they must agree with what PutCopy writes.
constexpr int32_t nearCopyBytes = 3;
constexpr int32_t farCopyBytes = 4;

// Candidates of a match are found through chains of earlier positions that
// start with the same two words. Chains are walked only this far, which
// bounds the time on long uniform stretches.
constexpr int hashBits = 13;
constexpr int chainLimit = 256;

// A copy starts with its count byte and then its tag, so the tag sits where a little-endian
// literal has its high byte. A literal with such a high byte would be read as a copy.
bool NeedsEscape(uint16_t w) {
    const uint8_t high = static_cast<uint8_t>(w >> 8);
    return high == nearCopyTag || high == farCopyTag;
}

// Must equal the number of bytes PutLiteral writes, or the gains computed in Best are wrong.
int32_t LiteralBytes(uint16_t w) { return NeedsEscape(w) ? 3 : 2; }

// Keeps the top 13 bits of the product as an index into the 8192 chain heads. Different pairs can
// share a chain, which is why Best compares the words themselves.
uint32_t PairHash(uint16_t a, uint16_t b) {
    const uint32_t key = (static_cast<uint32_t>(a) << 16) | b;
    return (key * 2654435761u) >> (32 - hashBits);
}

struct Match {
    int32_t length = 0;
    int32_t source = 0;
    bool near = false;
    int32_t gain = 0;  // bytes saved against literals
};

// Finds matches for every position in turn; positions must be inserted in
// increasing order.
class MatchFinder {
public:
    // Keeps only a view of the words, so they must outlive the finder. In both chain tables -1
    // means that there is no earlier position.
    explicit MatchFinder(std::span<const uint16_t> words)
        : words_(words), head_(1u << hashBits, -1), previous_(words.size(), -1),
          literalPrefix_(words.size() + 1, 0) {
        // Entry i is the literal cost of all words before i, so the cost of a range is one
        // subtraction. If only the second of three words needs an escape, the entries are 0, 2, 5,
        // 7.
        for (size_t i = 0; i < words.size(); ++i)
            literalPrefix_[i + 1] = literalPrefix_[i] + LiteralBytes(words[i]);
    }

    void Insert(int32_t pos) {
        // The last word starts no pair, so it joins no chain.
        if (pos + 1 >= static_cast<int32_t>(words_.size())) return;
        const uint32_t h = PairHash(words_[pos], words_[pos + 1]);
        // The old head has to be saved as the link before it is overwritten, or the earlier
        // positions would be lost.
        previous_[pos] = head_[h];
        head_[h] = pos;
    }

    // Returns the match that saves the most bytes, or gain 0 if none saves any. Position pos must
    // not be inserted yet, because it would then match itself at distance 0.
    Match Best(int32_t pos) const {
        Match best;
        const int32_t n = static_cast<int32_t>(words_.size());
        if (pos + 1 >= n) return best;
        const int32_t limit = std::min(maxCopyCount, n - pos);
        int32_t candidate = head_[PairHash(words_[pos], words_[pos + 1])];
        for (int steps = 0; candidate >= 0 && steps < chainLimit;
             ++steps, candidate = previous_[candidate]) {
            const bool near = pos - candidate <= maxNearDistance;
            // Chains run from newer to older positions, so a candidate too high for a 16-bit
            // source may still be followed by a usable one. The walk goes on instead of stopping.
            if (!near && candidate > maxFarSource) continue;
            int32_t length = 0;
            // Overlapping matches are fine: a copy reads each word after
            // it was written.
            while (length < limit && words_[candidate + length] == words_[pos + length]) ++length;
            // Two plain words cost 4 bytes, so a near copy of them gains 1 and a far copy 0. A
            // candidate from a hash collision with length 0 gets a negative gain and is never
            // taken.
            const int32_t literal = literalPrefix_[pos + length] - literalPrefix_[pos];
            const int32_t gain = literal - (near ? nearCopyBytes : farCopyBytes);
            if (gain > best.gain) best = {length, candidate, near, gain};
            // Older candidates can't be longer or cheaper than a near match of full length.
            if (length == limit && near) break;
        }
        return best;
    }

private:
    std::span<const uint16_t> words_;
    std::vector<int32_t> head_;
    std::vector<int32_t> previous_;
    std::vector<int32_t> literalPrefix_;
};

void PutLiteral(std::vector<uint8_t>& out, uint16_t w) {
    if (NeedsEscape(w)) {
        // A count of 0 marks the escape: the tag follows in its usual place, then the word's low
        // byte.
        AppendLE8(out, 0);
        AppendLE8(out, static_cast<uint8_t>(w >> 8));
        AppendLE8(out, static_cast<uint8_t>(w & 0xFF));
    } else {
        AppendLE16(out, w);
    }
}

// Near copies store the distance back from pos, far copies the absolute word index of the source.
// Best has already kept length and distance within a byte and the far source within 16 bits.
void PutCopy(std::vector<uint8_t>& out, const Match& m, int32_t pos) {
    AppendLE8(out, static_cast<uint8_t>(m.length));
    if (m.near) {
        AppendLE8(out, nearCopyTag);
        AppendLE8(out, static_cast<uint8_t>(pos - m.source));
    } else {
        AppendLE8(out, farCopyTag);
        AppendLE16(out, static_cast<uint16_t>(m.source));
    }
}

std::vector<uint8_t> MapHeaderBytes(const int32_t offsets[3], const uint16_t lengths[3],
                                    const std::string& name) {
    std::vector<uint8_t> out;
    for (int p = 0; p < 3; ++p) AppendLE32s(out, offsets[p]);
    for (int p = 0; p < 3; ++p) AppendLE16(out, lengths[p]);
    AppendLE16(out, mapSide);
    AppendLE16(out, mapSide);
    // Names are cut or zero-padded to 16 bytes; a name of 16 bytes or more gets no terminating
    // zero.
    for (size_t i = 0; i < 16; ++i) AppendLE8(out, i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
    return out;
}

}  // namespace

std::vector<uint16_t> CA_CompressWordRuns(std::span<const uint16_t> words, uint16_t tag) {
    std::vector<uint16_t> out;
    const size_t n = words.size();
    size_t i = 0;
    while (i < n) {
        const uint16_t w = words[i];
        size_t run = 1;
        while (i + run < n && words[i + run] == w && run < static_cast<size_t>(maxRun)) ++run;
        // A triple is no longer than three literals, but would lengthen a pair. The tag itself
        // takes a triple even when single, since a bare one would look like a run. With tag T, the
        // words 5 5 7 7 7 become 5 5 T 3 7.
        if (run >= 3 || w == tag) {
            out.push_back(tag);
            out.push_back(static_cast<uint16_t>(run));
            out.push_back(w);
        } else {
            out.insert(out.end(), words.begin() + static_cast<ptrdiff_t>(i),
                       words.begin() + static_cast<ptrdiff_t>(i + run));
        }
        i += run;
    }
    return out;
}

std::vector<uint8_t> CA_CompressNearFar(std::span<const uint16_t> words) {
    std::vector<uint8_t> out;
    MatchFinder finder(words);
    const int32_t n = static_cast<int32_t>(words.size());
    int32_t pos = 0;
    while (pos < n) {
        Match here = finder.Best(pos);
        if (here.gain > 0 && pos + 1 < n) {
            // One step of lookahead: a better match starting at the next
            // word is worth a literal now.
            finder.Insert(pos);
            // pos was inserted just before, so the match at the next word may copy from it at
            // distance 1.
            Match next = finder.Best(pos + 1);
            // The later match must win by at least 2 bytes: against a gain of 5 here, it needs 7.
            if (next.gain > here.gain + 1) {
                PutLiteral(out, words[pos]);
                ++pos;
                continue;
            }
            PutCopy(out, here, pos);
            // Starts at 1 because pos is already in its chain; a second insertion could link it to
            // itself. The copied words are inserted too, so later matches can start inside them.
            for (int32_t k = 1; k < here.length; ++k) finder.Insert(pos + k);
            pos += here.length;
            continue;
        }
        finder.Insert(pos);
        PutLiteral(out, words[pos]);
        ++pos;
    }
    return out;
}

std::vector<uint8_t> CA_CompressPlane(std::span<const uint16_t> plane, MapFileForm form,
                                      uint16_t tag) {
    // Declared outside the branch because plane may view it until the function ends.
    std::vector<uint16_t> zeros;
    if (plane.empty()) {
        zeros.assign(mapPlaneWords, 0);
        plane = zeros;
    }
    if (plane.size() != static_cast<size_t>(mapPlaneWords))
        throw std::invalid_argument("a map plane has 64 x 64 words");

    // The word-run stage, preceded by its expanded length.
    std::vector<uint16_t> runs = CA_CompressWordRuns(plane, tag);
    // Added after the run stage, so it is never taken into a run. The near/far stage does see it,
    // and its word positions count from this length word as 0.
    runs.insert(runs.begin(), static_cast<uint16_t>(mapPlaneBytes));

    std::vector<uint8_t> out;
    if (form == MapFileForm::runsOnly) {
        for (uint16_t w : runs) AppendLE16(out, w);
    } else {
        // Word runs of 4096 words take at most 3 words per word; escaped
        // near/far literals 3 bytes per word: both lengths fit 16 bits.
        AppendLE16(out, static_cast<uint16_t>(runs.size() * 2));
        std::vector<uint8_t> copies = CA_CompressNearFar(runs);
        out.insert(out.end(), copies.begin(), copies.end());
    }
    // Checked here because CA_BuildMapArchive narrows this size to a 16-bit length field.
    if (out.size() > 0xFFFF) throw std::length_error("a compressed map plane exceeds 65535 bytes");
    return out;
}

MapArchiveFiles CA_BuildMapArchive(std::span<const std::optional<MapLevel>> maps,
                                   MapFileForm form, uint16_t tag) {
    if (maps.size() > static_cast<size_t>(mapCountMax))
        throw std::invalid_argument("a map archive holds at most 60 maps");
    MapArchiveFiles files;
    int32_t headerOffsets[mapCountMax];
    // An offset of -1 marks an absent map. It stays in the slots of missing maps and in those past
    // the end of the input.
    std::fill(std::begin(headerOffsets), std::end(headerOffsets), -1);

    for (size_t m = 0; m < maps.size(); ++m) {
        if (!maps[m]) continue;
        int32_t planeOffsets[3];
        uint16_t planeLengths[3];
        for (int p = 0; p < 3; ++p) {
            std::vector<uint8_t> data = CA_CompressPlane(maps[m]->planes[p], form, tag);
            // Taken before the data is appended, so it is the plane's first byte.
            planeOffsets[p] = static_cast<int32_t>(files.maps.size());
            planeLengths[p] = static_cast<uint16_t>(data.size());
            files.maps.insert(files.maps.end(), data.begin(), data.end());
        }
        // The header follows its three planes, as it holds their offsets and lengths.
        headerOffsets[m] = static_cast<int32_t>(files.maps.size());
        std::vector<uint8_t> header = MapHeaderBytes(planeOffsets, planeLengths, maps[m]->name);
        files.maps.insert(files.maps.end(), header.begin(), header.end());
    }

    AppendLE16(files.head, tag);
    for (int32_t offset : headerOffsets) AppendLE32s(files.head, offset);
    return files;
}

bool CA_WriteMapArchive(const std::string& dir, const std::string& ext,
                        std::span<const std::optional<MapLevel>> maps, MapFileForm form,
                        uint16_t tag) {
    // Invalid planes throw here, before either file is touched.
    MapArchiveFiles files = CA_BuildMapArchive(maps, form, tag);
    const char* mapName = form == MapFileForm::copyCompressed ? "gamemaps." : "maptemp.";
    // The head is replaced only once the map data has been written, since its offsets point into
    // that data.
    return SYS_ReplaceFile(JoinPath(dir, mapName + ext), files.maps).ok &&
           SYS_ReplaceFile(JoinPath(dir, "maphead." + ext), files.head).ok;
}
