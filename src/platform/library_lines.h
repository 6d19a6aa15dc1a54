#pragma once

// From now to the end of the run, lines a library prints on stderr whose
// leading "[...]" tag names `tag` are shown `shown` at a time at most; the
// rest are counted, and the count is printed when the program exits. Other
// lines pass as they are, at once. For decoders that print a line per damaged
// frame while they play: a damaged soundtrack must not flood the terminal.
// Call once, from the main thread, before the library starts printing.
void capTaggedLibraryLines(const char* tag, int shown);
