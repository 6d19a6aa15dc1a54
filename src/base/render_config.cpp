/*
 * Holds the one shared RenderConfig, and derives from a config the rectangle drawn in and the
 * config for a frame of another size.
 */
#include "base/render_config.h"

RenderConfig renderConfig;

FrameArea frameArea(const RenderConfig& config) {
    FrameArea area{0, 0, config.width, config.height};
    if (!config.keepFourByThree) {
        return area;
    }
    // Compares the frame with 4:3 by cross-multiplying in integers: at 800x480, 2400 > 1920, so
    // the area is 640 wide at x = 80.
    if (config.width * 3 > config.height * 4) {
        area.width = config.height * 4 / 3;
        area.x = (config.width - area.width) / 2;
    } else {
        area.height = config.width * 3 / 4;
        area.y = (config.height - area.height) / 2;
    }
    return area;
}

RenderConfig resizedConfig(const RenderConfig& asked, int32_t width, int32_t height) {
    if (width == asked.width && height == asked.height) {
        return asked;
    }
    RenderConfig resized = asked;
    resized.width = width;
    resized.height = height;
    resized.keepFourByThree = !asked.stretch;
    return resized;
}
