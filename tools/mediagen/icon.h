#pragma once

// The program's icon for desktop menus, painted at every size it is installed
// at rather than scaled from one picture, so small sizes stay sharp.

#include <string>

#include "raster.h"

struct Icon {
    Image colour;
    Image coverage;  // opacity in the red channel: a rounded square
};

// The sizes of the freedesktop hicolor theme the package installs.
inline constexpr int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

Icon makeIcon(int size);

// Writes DIR/NxN/apps/velmorra.png for every size in iconSizes.
bool writeIcons(const std::string& dir, std::string& error);

// The window's own icon, read by the demo at run time.
inline constexpr int windowIconSize = 64;

// Writes the icon at windowIconSize as a 32-bit BMP with its alpha (a
// BITMAPV4HEADER with bit fields), the one picture format SDL reads itself.
bool writeWindowIcon(const std::string& path, std::string& error);

// The sizes of the Windows program icon: the small ones Explorer's lists and
// the taskbar use, and its largest view.
inline constexpr int programIconSizes[] = {16, 32, 48, 256};

// Writes the icon at every programIconSizes as a Windows .ico, which the
// Windows build links into velmorra.exe as a resource: 32-bit BMP entries
// with an AND mask, and a PNG for 256 (Windows' own way, a fifth of the
// size of a BMP there).
bool writeProgramIcon(const std::string& path, std::string& error);
