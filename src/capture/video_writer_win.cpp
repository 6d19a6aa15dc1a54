// Video capture on Windows is not built yet: the POSIX writer runs ffmpeg
// through posix_spawn and a non-blocking pipe, which Windows has neither of.
// A video name is refused before anything is drawn or written, with the way
// out; the PNG directory writer is the same as on Linux.
#include <string>

#include "capture/frame_writer.h"
#include "platform/process.h"

namespace {

class RefusedVideoWriter : public FrameWriter {
public:
    explicit RefusedVideoWriter(std::string reason) : reason(std::move(reason)) {}

    bool open(std::string& error) override {
        error = reason;
        return false;
    }
    bool write(SceneTime, const std::vector<uint8_t>&, std::string& error) override {
        error = reason;
        return false;
    }
    bool finish(std::string&) override { return true; }

private:
    std::string reason;
};

}  // namespace

std::unique_ptr<FrameWriter> makeVideoWriter(const CaptureOptions&, const std::string&) {
    if (!programOnPath("ffmpeg")) {
        return std::make_unique<RefusedVideoWriter>(
            "ffmpeg.exe not found on PATH: capture to a directory of PNGs instead");
    }
    return std::make_unique<RefusedVideoWriter>(
        "this Windows build makes no video: capture to a directory of PNGs instead");
}
