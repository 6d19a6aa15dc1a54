#pragma once

#include <cstdint>

// Screen size and mode, set from the command line before the window exists,
// and the one instance the window and the effects read.
struct RenderConfig {
    int32_t width = 640;
    int32_t height = 480;
    int32_t fullscreen = 1;
    // Draw in the largest 4:3 area centred in the frame, with black bars
    // round it (--size without --stretch); otherwise the whole frame.
    bool keepFourByThree = false;
    // Fullscreen over the desktop at its own size, with no mode switch
    // (--fullscreen=desktop); width and height become the desktop's.
    bool desktopFullscreen = false;
    // --stretch: a frame of another size than asked is filled too, never
    // framed 4:3.
    bool stretch = false;
};

extern RenderConfig renderConfig;

// The rectangle of the frame the demo draws in, in window coordinates
// (origin bottom left, as glViewport and glScissor take them).
struct FrameArea {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The whole frame, or with keepFourByThree its largest centred 4:3 area: the
// pictures and effects were framed for 4:3 screens, and a wider or taller
// frame would stretch them out of shape.
FrameArea frameArea(const RenderConfig& config);

// The config for a frame of width x height in place of the asked one (a
// desktop that offers no mode of the asked size, a window the user resized):
// the picture keeps its 4:3 proportions in it, centred, unless --stretch asked
// for the whole frame. At the asked size it is the asked config again.
RenderConfig resizedConfig(const RenderConfig& asked, int32_t width, int32_t height);
