#pragma once

#include <cstddef>
#include <string>

// Writes size bytes to path, replacing it. Returns false and sets error
// ("cannot write PATH") when the file cannot be opened, written or closed.
bool writeFileBytes(const std::string& path, const void* bytes, size_t size, std::string& error);
