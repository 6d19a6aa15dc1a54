/*
 * Turns rendered images into JPEG and PNG files, or into a PNG byte buffer, using libjpeg and
 * libpng's simplified API. Each writer takes an Image's packed RGB bytes from toBytes, where one
 * row is width * 3 bytes, top row first. The RGBA writers take their alpha from the red channel of
 * a second image of the same size. Every function reports failure by returning false and filling
 * error.
 */
#include "jpeg_writer.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <vector>

#include "file_writing.h"

bool writeJpeg(const std::string& path, const Image& img, int quality, bool fullChroma,
               std::string& error) {
    std::vector<uint8_t> rgb = img.toBytes();
    unsigned char* buffer = nullptr;
    unsigned long size = 0;

    // jpeg_std_error installs libjpeg's default handler, which ends the process on a libjpeg
    // error, so the only failure returned from here is that of writing the file.
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    // libjpeg allocates buffer and grows size as it compresses; the buffer is released with
    // std::free once the bytes are on disk.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(img.width());
    cinfo.image_height = static_cast<JDIMENSION>(img.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // Quality and sampling must be set after jpeg_set_defaults, which would reset them.
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE;
    // The defaults halve both colour planes in each direction (4:2:0); factors of 1 on all three
    // components keep every plane at full size (4:4:4).
    if (fullChroma) {
        for (int c = 0; c < 3; ++c) {
            cinfo.comp_info[c].h_samp_factor = 1;
            cinfo.comp_info[c].v_samp_factor = 1;
        }
    }
    // No JFIF density or comment that could vary between builds.
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Row n starts n * width * 3 bytes in, e.g. 600 for row 2 of a 100-pixel-wide image.
        JSAMPROW row = rgb.data() + static_cast<size_t>(cinfo.next_scanline) * img.width() * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);

    const bool ok = writeFileBytes(path, buffer, size, error);
    std::free(buffer);
    return ok;
}

namespace {

bool writePng(const std::string& path, int width, int height, png_uint_32 format,
              const std::vector<uint8_t>& bytes, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    // A row stride of 0 tells libpng the rows are packed, width times the format's channel count
    // bytes each.
    if (png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) == 0) {
        error = "cannot write " + path + ": " + image.message;
        return false;
    }
    return true;
}

}  // namespace

bool writePngRgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                 std::string& error) {
    return writePng(path, width, height, PNG_FORMAT_RGB, rgb, error);
}

namespace {

std::vector<uint8_t> rgbaBytes(const Image& colour, const Image& coverage) {
    std::vector<uint8_t> rgb = colour.toBytes(), alpha = coverage.toBytes();
    // Example: pixel 1 copies rgb bytes 3 to 5 into rgba bytes 4 to 6, and rgba byte 7 takes
    // coverage byte 3, its red.
    std::vector<uint8_t> rgba(rgb.size() / 3 * 4);
    for (size_t i = 0; i < rgb.size() / 3; ++i) {
        std::copy_n(&rgb[3 * i], 3, &rgba[4 * i]);
        rgba[4 * i + 3] = alpha[3 * i];
    }
    return rgba;
}

}  // namespace

bool writePngRgba(const std::string& path, const Image& colour, const Image& coverage,
                  std::string& error) {
    return writePng(path, colour.width(), colour.height(), PNG_FORMAT_RGBA,
                    rgbaBytes(colour, coverage), error);
}

bool encodePngRgba(const Image& colour, const Image& coverage, std::vector<uint8_t>& png,
                   std::string& error) {
    const std::vector<uint8_t> rgba = rgbaBytes(colour, coverage);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(colour.width());
    image.height = static_cast<png_uint_32>(colour.height());
    image.format = PNG_FORMAT_RGBA;
    // The first call measures, the second writes.
    png_alloc_size_t size = 0;
    // With a null buffer libpng only stores the needed size; the second call writes into the
    // vector and may report a smaller final size, hence the second resize.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr) != 0) {
        png.resize(size);
        if (png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr) != 0) {
            png.resize(size);
            return true;
        }
    }
    error = std::string("cannot encode a PNG: ") + image.message;
    return false;
}
