#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/render_config.h"

// The last key pressed, as a virtual-key code (27 for Escape). Closing the
// window also stores 27, so every way out ends the main loop the same way.
extern int32_t lastKey;
constexpr int32_t escapeKey = 27;

// The fullscreen sizes of the first display at full colour, as "WxH", largest
// first and each once. Needs SDL's video subsystem.
std::vector<std::string> offeredFullscreenSizes();

// Opens the "velmorra" window of the config's size with a double-buffered
// RGBA context current on it: 24 depth bits, or 16 where the driver offers no
// more. In fullscreen the display is switched to width x height at 32 bits per
// pixel first; where it offers no such mode (a line on stderr says so), and
// with desktopFullscreen, the window covers the desktop at its own size with
// no switch. The window can be resized, and F11 or Alt+Enter toggles between
// it and fullscreen over the desktop: from then on config follows the
// drawable's size (resizedConfig), and the viewport its frame area. The
// window carries the demo's icon (data/icon.bmp) and the desktop entry's
// class. Returns false when any step fails; a failed GL context shows its own
// message first.
bool createDemoWindow(RenderConfig& config);

// The depth bits of the open context (0 with none open).
int depthBufferBits();

// Gives the display mode back and destroys the window. Safe to call twice.
void destroyDemoWindow();

// glFinish, glFlush, swap, then handles at most one pending event.
void presentFrame();

// Waits before the next frame is drawn; the page goes on meanwhile.
void waitBeforeDrawing(double ms);

// How much later than the next frame's start a presented picture reaches the
// screen: 0 where the swap puts it there, more where a compositor draws it
// on its own next refresh.
double compositingDelayMs();

// Cursor visibility over the demo window.
void hideCursor();
void showCursor();

// Reads the back buffer (bottom row first, RGB) for offline capture.
void readBackBuffer(int width, int height, std::vector<uint8_t>& rgb);

// Maps an SDL key code onto the virtual-key codes the demo compares with.
int32_t virtualKeyCode(int32_t sdlKey);
