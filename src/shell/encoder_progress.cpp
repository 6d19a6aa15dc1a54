/*
 * Watches an encoder for signs of life: the CPU ticks summed over every process in its process
 * group, read from /proc, and the size of its output file. The constructor takes both as a
 * baseline; advanced() reports whether either changed since the last check, wrote() whether the
 * size did, and each moves the baseline on.
 */
#include "shell/encoder_progress.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

int64_t fileSize(const std::string& path) {
    struct stat status {};
    // A file that can't be stat'ed reads as -1, so its appearing or vanishing counts as a change.
    return stat(path.c_str(), &status) == 0 ? static_cast<int64_t>(status.st_size) : -1;
}

// The group and the CPU ticks from one /proc/PID/stat line. The command name
// in parentheses may hold spaces, so the fields are counted after its end.
bool readStat(const char* pid, int& group, uint64_t& ticks) {
    std::ifstream file(std::string("/proc/") + pid + "/stat");
    std::string line;
    if (!std::getline(file, line)) {
        return false;
    }
    const size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) {
        return false;
    }
    // Fields from the state (3rd) on: state ppid pgrp ... utime(14) stime
    // cutime cstime (17).
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string value;
    uint64_t sum = 0;
    // A line with fewer fields leaves the stream failed, and the stat is rejected.
    for (int field = 3; field <= 17 && fields >> value; ++field) {
        if (field == 5) {
            group = std::atoi(value.c_str());
        } else if (field >= 14) {
            // Sums utime, stime, cutime and cstime, so children already waited for count too.
            sum += std::strtoull(value.c_str(), nullptr, 10);
        }
    }
    ticks = sum;
    return !fields.fail();
}

}  // namespace

uint64_t processGroupCpuTicks(int processGroup) {
    DIR* processes = opendir("/proc");
    if (processes == nullptr) {
        return 0;
    }
    uint64_t total = 0;
    while (const dirent* entry = readdir(processes)) {
        // Only entries starting with a digit 1 to 9 are process ids.
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9') {
            continue;
        }
        int group = 0;
        uint64_t ticks = 0;
        // A process that ended before its stat was read adds nothing.
        if (readStat(entry->d_name, group, ticks) && group == processGroup) {
            total += ticks;
        }
    }
    closedir(processes);
    return total;
}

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
