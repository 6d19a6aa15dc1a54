/*
 * Chooses the writer by the output name: an encoder for a video name, else a PNG directory.
 */
#include "capture/frame_writer.h"

std::unique_ptr<FrameWriter> makeFrameWriter(const CaptureOptions& options,
                                             const std::string& musicPath) {
    if (isVideoOutput(options.output)) {
        return makeVideoWriter(options, musicPath);
    }
    return makePngDirectoryWriter(options);
}
