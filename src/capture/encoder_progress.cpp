/*
 * Tracks an encoder's progress by sampling its process group's CPU ticks and its output file's
 * size; each check compares them with the values kept from the previous one, then replaces those.
 */
#include "capture/encoder_progress.h"

#include <sys/stat.h>

#include "platform/process.h"

namespace {

int64_t fileSize(const std::string& path) {
    struct stat status {};
    // A file that cannot be stat'ed reads as -1, so its appearing or vanishing counts as a change.
    return stat(path.c_str(), &status) == 0 ? static_cast<int64_t>(status.st_size) : -1;
}

}  // namespace

EncoderProgress::EncoderProgress(int processGroup, std::string output)
    : group(processGroup),
      output(std::move(output)),
      cpuTicks(processGroupCpuTicks(processGroup)),
      outputSize(fileSize(this->output)) {}

bool EncoderProgress::advanced() {
    const uint64_t ticks = processGroupCpuTicks(group);
    const int64_t size = fileSize(output);
    const bool changed = ticks != cpuTicks || size != outputSize;
    cpuTicks = ticks;
    outputSize = size;
    return changed;
}

bool EncoderProgress::wrote() {
    const int64_t size = fileSize(output);
    const bool changed = size != outputSize;
    outputSize = size;
    return changed;
}
