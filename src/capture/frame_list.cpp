#include "capture/frame_list.h"

#include <cinttypes>
#include <cstdio>

namespace {

int64_t startMicroseconds(int64_t frame, int fps) {
    return (frame * 2000000 + fps) / (2 * int64_t{fps});  // frame * 1e6 / fps, rounded
}

}  // namespace

std::string frameFileName(SceneTime time) {
    char name[32];
    std::snprintf(name, sizeof name, "%06u.png", time);
    return name;
}

std::string frameListText(const std::vector<std::string>& frameNames, int fps) {
    std::string text = "ffconcat version 1.0\n";
    for (size_t k = 0; k < frameNames.size(); ++k) {
        const int64_t frame = static_cast<int64_t>(k);
        const int64_t duration = startMicroseconds(frame + 1, fps) - startMicroseconds(frame, fps);
        char line[64];
        std::snprintf(line, sizeof line, "duration %" PRId64 ".%06" PRId64 "\n", duration / 1000000,
                      duration % 1000000);
        // Each picture is read at the run's own frame rate: ffmpeg keeps the
        // times of the list in the first file's time base, which for a
        // picture is 1/25 s unless said, and would round them to that.
        text += "file " + frameNames[k] + "\noption framerate " + std::to_string(fps) + "\n" + line;
    }
    return text;
}
