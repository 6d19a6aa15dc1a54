/*
 * Decides whether a video file on disk is complete by walking its container structure rather than
 * trusting its first bytes. isFinishedVideo reads the first eight bytes and the length, then hands
 * the rewound stream to isWholeMp4 when bytes 4 to 7 read "ftyp", or to isWholeMatroska when bytes
 * 0 to 3 match the EBML header id. Both checkers seek to each element's offset themselves and read
 * big-endian sizes. Any short read, or any size that overruns the file, gives false.
 */
#include "capture/video_container.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

// Packs count bytes, most significant first: 00 00 01 08 gives 264. count is at most 8 here, so
// nothing shifts out.
uint64_t bigEndian(const unsigned char* bytes, int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

// Walks the top-level boxes: each is a 32-bit size (1: a 64-bit size follows;
// 0: to the end of the file) and a four-letter type.
bool isWholeMp4(std::ifstream& file, uint64_t length) {
    bool index = false;
    bool media = false;
    uint64_t at = 0;
    // Each size is checked against length - at before at advances, so at never passes length and
    // the boxes must tile the file exactly. With length 1000, ftyp 32, mdat 900 and moov 68 pass;
    // an mdat claiming 968 bytes at offset 32 overruns and fails.
    while (at < length) {
        unsigned char head[16];
        file.seekg(static_cast<std::streamoff>(at));
        if (length - at < 8 || !file.read(reinterpret_cast<char*>(head), 8)) {
            return false;
        }
        uint64_t size = bigEndian(head, 4);
        if (size == 1) {
            if (length - at < 16 || !file.read(reinterpret_cast<char*>(head + 8), 8)) {
                return false;
            }
            size = bigEndian(head + 8, 8);
        } else if (size == 0) {
            size = length - at;
        }
        if (size < 8 || size > length - at || (at == 0 && std::memcmp(head + 4, "ftyp", 4) != 0)) {
            return false;
        }
        // A moov of header alone (size 8) does not count as the index; mdat counts even when
        // empty.
        index = index || (std::memcmp(head + 4, "moov", 4) == 0 && size > 8);
        media = media || std::memcmp(head + 4, "mdat", 4) == 0;
        at += size;
    }
    return index && media;
}

// One EBML element header: an id of 1 to 4 bytes and a size of 1 to 8 bytes,
// each with its length in its leading zero bits. An unknown size (all ones)
// comes back as UINT64_MAX.
bool readElement(std::ifstream& file, uint32_t& id, uint64_t& size, uint64_t& headLength) {
    // The first byte's leading zero bits plus one give the length: 0x1A (0001 1010) means four
    // bytes, 0x82 one. A zero first byte or end of file fails. Ids keep the marker bit so they
    // compare with the constants below; sizes drop it, and 0xFF comes back as UINT64_MAX.
    const auto readNumber = [&](int maxBytes, bool keepMarker, uint64_t& value, int& bytes) {
        const int first = file.get();
        if (first <= 0) {
            return false;
        }
        bytes = 1;
        while (bytes <= maxBytes && (first & (0x80 >> (bytes - 1))) == 0) {
            ++bytes;
        }
        if (bytes > maxBytes) {
            return false;
        }
        value = keepMarker ? static_cast<uint64_t>(first)
                           : static_cast<uint64_t>(first) & (0xffu >> bytes);
        bool allOnes = value == (0xffu >> bytes);
        for (int i = 1; i < bytes; ++i) {
            const int next = file.get();
            if (next < 0) {
                return false;
            }
            value = value << 8 | static_cast<uint64_t>(next);
            allOnes = allOnes && next == 0xff;
        }
        if (!keepMarker && allOnes) {
            value = UINT64_MAX;
        }
        return true;
    };
    uint64_t idValue = 0;
    int idBytes = 0;
    int sizeBytes = 0;
    if (!readNumber(4, true, idValue, idBytes) || !readNumber(8, false, size, sizeBytes)) {
        return false;
    }
    id = static_cast<uint32_t>(idValue);
    headLength = static_cast<uint64_t>(idBytes + sizeBytes);
    return true;
}

bool isWholeMatroska(std::ifstream& file, uint64_t length) {
    constexpr uint32_t ebmlHeader = 0x1A45DFA3;
    constexpr uint32_t segment = 0x18538067;
    constexpr uint32_t tracks = 0x1654AE6B;
    constexpr uint32_t cluster = 0x1F43B675;
    uint32_t id = 0;
    uint64_t size = 0;
    uint64_t head = 0;
    if (!readElement(file, id, size, head) || id != ebmlHeader || size > length - head) {
        return false;
    }
    uint64_t at = head + size;
    file.seekg(static_cast<std::streamoff>(at));
    if (!readElement(file, id, size, head) || id != segment) {
        return false;
    }
    at += head;
    const uint64_t end = size == UINT64_MAX ? length : at + size;
    if (end > length) {
        return false;  // cut short
    }
    bool hasTracks = false;
    bool hasCluster = false;
    // Only the segment's direct children are visited, each by seeking past the one before. The
    // walk stops once tracks and a cluster are both seen, leaving later elements unchecked. It
    // also stops, keeping what it found, at an element that would run past the segment's end.
    while (at < end && !(hasTracks && hasCluster)) {
        file.seekg(static_cast<std::streamoff>(at));
        if (!readElement(file, id, size, head)) {
            return false;
        }
        hasTracks = hasTracks || id == tracks;
        hasCluster = hasCluster || id == cluster;
        if (size == UINT64_MAX || size > end - at - head) {
            break;  // a cluster of unknown size runs to the end
        }
        at += head + size;
    }
    return hasTracks && hasCluster;
}

}  // namespace

bool isFinishedVideo(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::array<char, 8> start{};
    // A missing file, or one shorter than eight bytes, fails here.
    if (!file.read(start.data(), start.size())) {
        return false;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff end = file.tellg();
    if (end <= 0) {
        return false;
    }
    const auto length = static_cast<uint64_t>(end);
    // Clears the stream's flags and rewinds so each checker starts reading at offset 0.
    file.clear();
    file.seekg(0);
    if (std::memcmp(start.data() + 4, "ftyp", 4) == 0) {
        return isWholeMp4(file, length);
    }
    if (std::memcmp(start.data(), "\x1a\x45\xdf\xa3", 4) == 0) {
        return isWholeMatroska(file, length);
    }
    return false;
}
