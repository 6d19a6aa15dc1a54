#pragma once

#include <chrono>
#include <cstdlib>

// A period that the tests may shorten through the environment variable
// `name` (milliseconds, above 0 and below standard); any other value, or
// none, keeps standard. Nothing else reads these variables.
inline std::chrono::milliseconds shortenedPeriod(const char* name,
                                                 std::chrono::milliseconds standard) {
    const char* setting = std::getenv(name);
    if (setting != nullptr) {
        const long value = std::strtol(setting, nullptr, 10);
        if (value > 0 && value < standard.count()) {
            return std::chrono::milliseconds(value);
        }
    }
    return standard;
}
