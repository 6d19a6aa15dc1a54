#include "platform/library_lines.h"

// The Windows build's MP3 decoder is the mixer's own, which prints nothing
// while it plays.
void capTaggedLibraryLines(const char*, int) {}
