#include "file_writing.h"

#include <cstdio>

bool writeFileBytes(const std::string& path, const void* bytes, size_t size, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(bytes, 1, size, file) == size;
    // A full disk may only show when the buffered bytes are flushed.
    if (file != nullptr && std::fclose(file) != 0) {
        written = false;
    }
    if (!written) {
        error = "cannot write " + path;
    }
    return written;
}
