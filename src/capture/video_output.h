#pragma once

#include <string>
#include <string_view>

// What a capture name asks for, decided the same way in every build (the
// browser build has no frame writer but reads the same options).

// Whether name ends in suffix (given in lower case), in any case: "x.MP4"
// ends in ".mp4".
bool endsWithSuffix(const std::string& name, std::string_view suffix);

// A video for OUT ending in .mp4, .mkv or .webm, in any case; anything else
// is a PNG directory, except for the names namesUnwritableFile refuses.
bool isVideoOutput(const std::string& output);

// A name that ends like a picture or video file of a kind the capture does not
// write (.avi, .mov, .gif, .png, .jpg and the like): refused, since the
// capture would otherwise make a directory of PNG pictures by that name.
bool namesUnwritableFile(const std::string& output);
extern const char* const captureNamesText;

// ffmpeg refuses a picture unless (width + 128) * (height + 128) stays under
// INT_MAX / 8. Its decoders apply that to the coded size, rounded up to whole
// 16-pixel blocks, so a video the encoder took at 16254 x 16254 (coded
// 16256) could not be played: 16240 x 16240 at the most for a square frame.
bool videoSizeFits(int width, int height);
extern const char* const videoSizeLimitText;
