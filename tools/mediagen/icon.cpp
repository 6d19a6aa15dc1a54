#include "icon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "file_writing.h"
#include "jpeg_writer.h"
#include "motifs.h"
#include "palette.h"

namespace {

// Painted at four times the size and box-filtered down: the edges of the gear
// teeth stay clean even at 16 pixels.
constexpr int oversample = 4;

float roundedSquare(float x, float y, float centre, float half, float corner) {
    float dx = std::max(std::abs(x - centre) - (half - corner), 0.0f);
    float dy = std::max(std::abs(y - centre) - (half - corner), 0.0f);
    return std::hypot(dx, dy) - corner;
}

}  // namespace

Icon makeIcon(int size) {
    const int big = size * oversample;
    const float s = static_cast<float>(big);
    const float c = s / 2;

    // Night-blue plate, a steel gear in amber light, a bright flare at the hub.
    Image colour(big, big);
    gradientBackground(colour, palette::steelDark, palette::night, 7);
    addGlow(colour, c, c, s * 0.30f, palette::amberDeep, 0.55f);
    drawGear(colour, c, c, s * 0.30f, 10, 0.2f, s * 0.05f, palette::amber);
    drawRing(colour, c, c, s * 0.17f, s * 0.03f, palette::steelLight);
    addGlow(colour, c, c, s * 0.09f, palette::signalBlue, 1.2f);
    fillCircle(colour, c, c, s * 0.06f, palette::ice);
    // Four thin rays from the hub, as the flares of the demo's tube.
    for (int ray = 0; ray < 4; ++ray) {
        float a = 0.785398f + ray * 1.570796f;
        drawLine(colour, c, c, c + std::cos(a) * s * 0.42f, c + std::sin(a) * s * 0.42f, s * 0.015f,
                 palette::ice, 0.8f);
    }

    Image plate(big, big);
    fillDistance(plate, 0, 0, big, big, palette::white, 1,
                 [&](float x, float y) { return roundedSquare(x, y, c, s * 0.47f, s * 0.16f); });

    Icon icon{Image(size, size), Image(size, size)};
    pasteScaled(icon.colour, colour, 0, 0, oversample);
    pasteScaled(icon.coverage, plate, 0, 0, oversample);
    return icon;
}

bool writeIcons(const std::string& dir, std::string& error) {
    for (int size : iconSizes) {
        std::string sub = dir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::error_code ec;
        std::filesystem::create_directories(sub, ec);
        Icon icon = makeIcon(size);
        if (!writePngRgba(sub + "/velmorra.png", icon.colour, icon.coverage, error)) {
            return false;
        }
    }
    return true;
}

namespace {

void putLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// BGRA rows, the bottom row first, as BMP and ICO keep them.
void putBottomUpBgra(std::vector<uint8_t>& out, const Icon& icon) {
    const std::vector<uint8_t> rgb = icon.colour.toBytes();
    const std::vector<uint8_t> alpha = icon.coverage.toBytes();
    const int side = icon.colour.width();
    for (int row = side; row-- > 0;) {
        for (int x = 0; x < side; ++x) {
            const size_t i = static_cast<size_t>(row) * side + x;
            out.push_back(rgb[3 * i + 2]);
            out.push_back(rgb[3 * i + 1]);
            out.push_back(rgb[3 * i]);
            out.push_back(alpha[3 * i]);
        }
    }
}

// An icon entry's DIB: a BITMAPINFOHEADER of twice the height (the colour
// rows, then the AND mask), the BGRA rows, and the mask, one bit a pixel in
// rows of whole 32-bit words, set where the icon is transparent for readers
// that ignore the alpha.
std::vector<uint8_t> iconBitmap(const Icon& icon) {
    const uint32_t side = icon.colour.width();
    const uint32_t maskRow = (side + 31) / 32 * 4;
    std::vector<uint8_t> out;
    putLittleEndian(out, 40, 4);
    putLittleEndian(out, side, 4);
    putLittleEndian(out, 2 * side, 4);
    putLittleEndian(out, 1, 2);   // planes
    putLittleEndian(out, 32, 2);  // bits per pixel
    putLittleEndian(out, 0, 4);   // BI_RGB
    putLittleEndian(out, side * side * 4 + side * maskRow, 4);
    out.resize(40, 0);  // resolution and colour counts: unused
    putBottomUpBgra(out, icon);
    const std::vector<uint8_t> alpha = icon.coverage.toBytes();
    for (uint32_t row = side; row-- > 0;) {
        std::vector<uint8_t> bits(maskRow, 0);
        for (uint32_t x = 0; x < side; ++x) {
            if (alpha[3 * (static_cast<size_t>(row) * side + x)] < 128) {
                bits[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), bits.begin(), bits.end());
    }
    return out;
}

}  // namespace

bool writeProgramIcon(const std::string& path, std::string& error) {
    std::vector<std::vector<uint8_t>> images;
    for (int size : programIconSizes) {
        const Icon icon = makeIcon(size);
        images.emplace_back();
        if (size < 256) {
            images.back() = iconBitmap(icon);
        } else if (!encodePngRgba(icon.colour, icon.coverage, images.back(), error)) {
            return false;
        }
    }
    // ICONDIR, one ICONDIRENTRY per image, then the images in that order.
    const uint32_t count = static_cast<uint32_t>(images.size());
    std::vector<uint8_t> out;
    putLittleEndian(out, 0, 2);  // reserved
    putLittleEndian(out, 1, 2);  // an icon, not a cursor
    putLittleEndian(out, count, 2);
    uint32_t offset = 6 + 16 * count;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t size = programIconSizes[i];
        putLittleEndian(out, size % 256, 1);  // 0 stands for 256
        putLittleEndian(out, size % 256, 1);
        putLittleEndian(out, 0, 2);  // no palette, reserved
        putLittleEndian(out, 1, 2);  // planes
        putLittleEndian(out, 32, 2);
        putLittleEndian(out, static_cast<uint32_t>(images[i].size()), 4);
        putLittleEndian(out, offset, 4);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const std::vector<uint8_t>& image : images) {
        out.insert(out.end(), image.begin(), image.end());
    }
    return writeFileBytes(path, out.data(), out.size(), error);
}

bool writeWindowIcon(const std::string& path, std::string& error) {
    const Icon icon = makeIcon(windowIconSize);
    const uint32_t side = windowIconSize;
    const uint32_t pixelBytes = side * side * 4;
    constexpr uint32_t fileHeader = 14;
    constexpr uint32_t infoHeader = 108;  // BITMAPV4HEADER: it carries the alpha mask
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    putLittleEndian(out, fileHeader + infoHeader + pixelBytes, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, fileHeader + infoHeader, 4);
    putLittleEndian(out, infoHeader, 4);
    putLittleEndian(out, side, 4);
    putLittleEndian(out, side, 4);  // positive: the bottom row first
    putLittleEndian(out, 1, 2);     // planes
    putLittleEndian(out, 32, 2);    // bits per pixel
    putLittleEndian(out, 3, 4);     // BI_BITFIELDS
    putLittleEndian(out, pixelBytes, 4);
    putLittleEndian(out, 2835, 4);  // 72 dpi, both ways
    putLittleEndian(out, 2835, 4);
    putLittleEndian(out, 0, 4);  // colours used, important
    putLittleEndian(out, 0, 4);
    for (uint32_t mask : {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0xff000000u}) {
        putLittleEndian(out, mask, 4);
    }
    putLittleEndian(out, 0x73524742, 4);     // 'sRGB'
    out.resize(fileHeader + infoHeader, 0);  // end points and gamma: unused for sRGB
    putBottomUpBgra(out, icon);
    return writeFileBytes(path, out.data(), out.size(), error);
}
