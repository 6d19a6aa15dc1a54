#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/media_names.h"
#include "platform/message.h"
#include "platform/program_directory.h"
#include "platform/sdl_window.h"
#include "platform/window.h"

namespace {

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
bool displaySwitched = false;
// The config as the command line asked for it, and the one the frames are
// drawn with, which follows the window's size.
RenderConfig asked;
RenderConfig* drawn = nullptr;

// The desktop entry's name: desktops match a window to its menu entry (and
// its icon) by this class. A class set in the environment is kept.
constexpr const char* desktopEntryClass = "org.velmorra.Velmorra";

// SDL gives the display back only when asked; exit() from any path (the sound
// library's fatal errors among them) must not leave the desktop at 640 x 480.
void restoreDisplayAtExit() {
    destroyDemoWindow();
    SDL_Quit();
}

bool fullColour(const SDL_DisplayMode& mode) {
    return SDL_BITSPERPIXEL(mode.format) >= 24;
}

// SDL would quietly take the closest larger mode for a size the display does
// not offer, leaving the picture in a corner of the screen; only an exact
// match is used.
bool fullscreenModeAvailable(int width, int height, SDL_DisplayMode& mode) {
    SDL_DisplayMode wanted{SDL_PIXELFORMAT_RGB888, width, height, 0, nullptr};
    if (SDL_GetClosestDisplayMode(0, &wanted, &mode) == nullptr) {
        return false;
    }
    return mode.w == width && mode.h == height && fullColour(mode);
}

// The stderr record for a fullscreen size the display cannot take: the sizes
// it does offer, so the viewer can pick one with --size, and what is played
// instead.
void reportDesktopFallback(int width, int height) {
    std::string text = "velmorra: the display offers no fullscreen mode of " +
                       std::to_string(width) + "x" + std::to_string(height) + " (it offers ";
    std::vector<std::string> sizes = offeredFullscreenSizes();
    if (sizes.empty()) {
        text += "none";
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        text += (i == 0 ? "" : ", ") + sizes[i];
    }
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        text += "); playing fullscreen at the desktop's " + std::to_string(desktop.w) + "x" +
                std::to_string(desktop.h) + " instead\n";
    } else {
        text += "); playing fullscreen at the desktop's size instead\n";
    }
    std::fputs(text.c_str(), stderr);
}

// SDL falls back to its offscreen driver when no display can be reached. The
// demo only renders offscreen when that was asked for (capture, tests); a plain
// run without a display is a failure to open the screen.
bool fellBackToOffscreen() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    if (asked != nullptr && *asked != '\0') {
        return false;
    }
    return driver != nullptr &&
           (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

// The first X error on the demo's connection, 0 while there was none, and
// the connection it came on.
std::atomic<int> xErrorCode{0};
std::atomic<void*> xDisplay{nullptr};
using XSyncCall = int (*)(void*, int);
XSyncCall xSync = nullptr;
using XGetGeometryCall = int (*)(void*, unsigned long, unsigned long*, int*, int*, unsigned*,
                                 unsigned*, unsigned*, unsigned*);
XGetGeometryCall xGetGeometry = nullptr;
using GlxDisplayCall = void* (*)();
using GlxDrawableCall = unsigned long (*)();
GlxDisplayCall glxCurrentDisplay = nullptr;
GlxDrawableCall glxCurrentDrawable = nullptr;

// The leading fields of Xlib's XErrorEvent, which this file reads without
// Xlib's headers (SDL loads the library itself; Windows has none).
struct XErrorFields {
    int type;
    void* display;
    unsigned long resource;
    unsigned long serial;
    unsigned char errorCode;
};

// Takes the place of SDL's X error handler, which on an error sets the
// display mode back from inside the handler: that call waits on the lock
// Xlib holds for the failed request, and the demo hung for good when another
// program destroyed its window. This one only notes the error; presentFrame
// ends the demo cleanly at the frame.
int noteXError(void* display, void* event) {
    xDisplay.store(display);
    int none = 0;
    const int code = static_cast<const XErrorFields*>(event)->errorCode;
    xErrorCode.compare_exchange_strong(none, code == 0 ? -1 : code);
    return 0;
}

void catchXErrors() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || SDL_strcmp(driver, "x11") != 0) {
        return;
    }
    // Already loaded by SDL: this only finds it.
    void* library = SDL_LoadObject("libX11.so.6");
    using Handler = int (*)(void*, void*);
    using SetHandler = Handler (*)(Handler);
    auto setHandler = reinterpret_cast<SetHandler>(
        library != nullptr ? SDL_LoadFunction(library, "XSetErrorHandler") : nullptr);
    xSync = reinterpret_cast<XSyncCall>(library != nullptr ? SDL_LoadFunction(library, "XSync")
                                                           : nullptr);
    if (setHandler == nullptr || xSync == nullptr) {
        return;
    }
    setHandler(noteXError);
    // Asked for only with noteXError in place: the failure of a lost window
    // would otherwise reach SDL's handler, which hangs on it.
    xGetGeometry = reinterpret_cast<XGetGeometryCall>(SDL_LoadFunction(library, "XGetGeometry"));
    glxCurrentDisplay =
        reinterpret_cast<GlxDisplayCall>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    glxCurrentDrawable =
        reinterpret_cast<GlxDrawableCall>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
}

// Mesa's software GLX asks the X server for the window's size at each frame's
// first draw, and when the window is gone it goes on with whatever the failed
// reply left: a garbage size that crashed or stalled the rasterizer. Asking
// here first, right after the swap, makes every error up to now arrive (the
// swap's own included) and turns a window destroyed by another client into an
// error that presentFrame ends the demo on. The window is only left to chance
// for the moment between this reply and the next frame's first draw.
void askForTheWindow() {
    if (xGetGeometry == nullptr || glxCurrentDisplay == nullptr || glxCurrentDrawable == nullptr) {
        return;
    }
    void* display = glxCurrentDisplay();
    const unsigned long drawable = glxCurrentDrawable();
    if (display == nullptr || drawable == 0) {
        return;
    }
    unsigned long root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    xGetGeometry(display, drawable, &root, &x, &y, &width, &height, &border, &depth);
}

// Takes the errors that closing a lost window caused while noteXError still
// hears them: SDL puts Xlib's own handler back as it quits, which would print
// them and exit from within exit.
void settleXErrors() {
    void* display = xDisplay.load();
    if (display != nullptr && xSync != nullptr) {
        xSync(display, 0);
    }
}

}  // namespace

std::vector<std::string> offeredFullscreenSizes() {
    std::vector<std::string> sizes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) != 0 || !fullColour(mode)) {
            continue;
        }
        // The same size comes once per refresh rate and pixel format.
        std::string size = std::to_string(mode.w) + "x" + std::to_string(mode.h);
        if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) {
            sizes.push_back(size);
        }
    }
    return sizes;
}

namespace {

enum class Opening { Opened, WindowFailed, ContextFailed };

// Where the window was before it covered the desktop, to go back to.
SDL_Rect windowed{};

// Covers the display the window is on at the desktop's own size, with no mode
// switch. The window is first moved and sized to the display, so that it
// covers it also where no window manager takes the fullscreen request (a bare
// X server); leaving fullscreen puts it back where it was.
bool coverDesktop() {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) == 0) {
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
    return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

// How a fullscreen window covers the screen.
enum class Covering { Window, SwitchedMode, Desktop };

// The window (in fullscreen switched to mode, or over the desktop at its own
// size) and a context with depthBits of depth current on it. Leaves nothing
// open when a step fails.
Opening openWindow(const RenderConfig& config, Covering covering, SDL_DisplayMode& mode,
                   int depthBits) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);

    // A window the user can resize: the picture keeps its 4:3 area centred.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    flags |= covering == Covering::Window ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_BORDERLESS;
    window = SDL_CreateWindow("velmorra", 0, 0, config.width, config.height, flags);
    if (window == nullptr) {
        return Opening::WindowFailed;
    }
    if (covering == Covering::SwitchedMode) {
        if (SDL_SetWindowDisplayMode(window, &mode) != 0 ||
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
            destroyDemoWindow();
            return Opening::WindowFailed;
        }
        displaySwitched = true;
    } else if (covering == Covering::Desktop && !coverDesktop()) {
        destroyDemoWindow();
        return Opening::WindowFailed;
    }
    context = SDL_GL_CreateContext(window);
    if (context == nullptr || SDL_GL_MakeCurrent(window, context) != 0) {
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
            context = nullptr;
        }
        destroyDemoWindow();
        return Opening::ContextFailed;
    }
    return Opening::Opened;
}

// The demo's own icon, made by the media generator; without it the window
// manager's default stays.
void showIcon() {
    SDL_Surface* icon = SDL_LoadBMP(dataPath(media::windowIcon).c_str());
    if (icon != nullptr) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

// Keeps the drawn config at the drawable's size, and the viewport on its
// frame area (outside it only glClear reaches, so the bars stay black).
void followDrawableSize() {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    if (drawn == nullptr || width <= 0 || height <= 0) {
        return;
    }
    *drawn = resizedConfig(asked, width, height);
    const FrameArea area = frameArea(*drawn);
    glViewport(area.x, area.y, area.width, area.height);
}

// F11, or Enter with Alt held, as most programs take them.
bool asksToToggleFullscreen(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0) {
        return false;
    }
    const SDL_Keycode key = event.key.keysym.sym;
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    return key == SDLK_F11 || (enter && (event.key.keysym.mod & KMOD_ALT) != 0);
}

// Fullscreen (either kind) gives way to a window of the asked size with a
// frame; a window goes fullscreen over the desktop at its own size, with no
// mode switch.
void toggleFullscreen() {
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowFullscreen(window, 0);
        displaySwitched = false;
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowResizable(window, SDL_TRUE);
        SDL_SetWindowSize(window, windowed.w, windowed.h);
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
    } else {
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window, &windowed.w, &windowed.h);
        coverDesktop();
    }
    followDrawableSize();
}

}  // namespace

bool createDemoWindow(RenderConfig& config) {
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", desktopEntryClass, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", desktopEntryClass, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "velmorra");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return false;
    }
    if (fellBackToOffscreen()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    std::atexit(restoreDisplayAtExit);

    asked = config;
    windowed = {0, 0, config.width, config.height};
    Covering covering = Covering::Window;
    SDL_DisplayMode mode{};
    if (config.fullscreen != 0 && config.desktopFullscreen) {
        covering = Covering::Desktop;
    } else if (config.fullscreen != 0) {
        // Where the display offers the size, the switch; elsewhere the
        // desktop at its own size, rather than no picture at all.
        covering = Covering::SwitchedMode;
        if (!fullscreenModeAvailable(config.width, config.height, mode)) {
            reportDesktopFallback(config.width, config.height);
            covering = Covering::Desktop;
        }
    }

    // 16 bits cannot tell the spike scene's flares from its tube at 8800 units
    // from a near plane at 0.1; a driver that offers no more than 16 (on X11 a
    // visual is chosen with the window) still gets the demo on screen.
    Opening opening = Opening::WindowFailed;
    for (int depthBits : {24, 16}) {
        opening = openWindow(config, covering, mode, depthBits);
        if (opening == Opening::Opened) {
            break;
        }
    }
    if (opening == Opening::ContextFailed) {
        showMessage("velmorra", "Failed to Create OpenGL Rendering Context.", MessageIcon::Error);
    }
    if (opening != Opening::Opened) {
        return false;
    }
    showIcon();
    catchXErrors();
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    hideCursor();
    drawn = &config;
    if (covering == Covering::Desktop) {
        // The window covers the desktop; its size may reach SDL only with a
        // later event, which followDrawableSize takes as it comes.
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &desktop) == 0) {
            config = resizedConfig(asked, desktop.w, desktop.h);
        }
    }
    return true;
}

void destroyDemoWindow() {
    if (window == nullptr) {
        return;
    }
    if (displaySwitched) {
        SDL_SetWindowFullscreen(window, 0);
        displaySwitched = false;
    }
    drawn = nullptr;
    closeSdlWindow(window, context);
}

void presentFrame() {
    if (window == nullptr) {
        return;
    }
    glFinish();
    glFlush();
    SDL_GL_SwapWindow(window);
    askForTheWindow();
    if (xErrorCode.load() != 0) {
        // The window is gone or unusable: the display mode goes back first,
        // so that a dialog shows on the desktop as it was.
        destroyDemoWindow();
        settleXErrors();
        showMessage("velmorra",
                    "the window was destroyed or refused by the X server (X error " +
                        std::to_string(xErrorCode.load()) + "); the demo ended",
                    MessageIcon::Error);
        std::exit(1);
    }
    SDL_Event event;
    if (SDL_PollEvent(&event) != 0) {
        if (asksToToggleFullscreen(event)) {
            toggleFullscreen();
        } else if (event.type == SDL_WINDOWEVENT &&
                   event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            followDrawableSize();
        }
        handleWindowEvent(event);
    }
}

void waitBeforeDrawing(double ms) {
    // SDL waits whole milliseconds: the clock's next read sees how long it was.
    if (ms >= 1.0) {
        SDL_Delay(static_cast<Uint32>(ms));
    }
}

double compositingDelayMs() {
    // The swap puts the picture on the X screen itself (or on a fullscreen
    // window that no compositor redraws).
    return 0.0;
}

void readBackBuffer(int width, int height, std::vector<uint8_t>& rgb) {
    rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
}
