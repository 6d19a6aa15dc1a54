#pragma once

#include <string>
#include <vector>

#include "capture/capture_options.h"

// The ffmpeg command line, program name first, that reads raw RGB frames
// (bottom row first) of options' size from its standard input and encodes
// them into outputFile (a temporary file that exists already, whose name
// ends like options.output), with the music at musicPath as the soundtrack
// when withMusic.
std::vector<std::string> encoderArguments(const CaptureOptions& options,
                                          const std::string& outputFile,
                                          const std::string& musicPath, bool withMusic);

// The bitrate, in kbit/s, that --quality=share holds a video of this size and
// frame rate under.
int shareBitrateKbps(int width, int height, int fps);
