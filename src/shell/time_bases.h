#pragma once

// The live clock works in three time bases, all in milliseconds. Each has a
// type of its own so that one cannot be handed over for another:
//
// CounterMs  the performance counter since the main loop started: when a
//            clock read happens, when the mixer mixed a chunk, when the
//            browser says a sample reached the speakers.
// SeenMs     the same counter, but the moment a picture will be on screen:
//            a read moved on by the frame lead. Compared with CounterMs
//            stamps only to ask what is heard while the picture is seen.
// MusicMs    the soundtrack from its first sample: what a picture shows and
//            what renderFrame is given.
struct CounterMs {
    double ms = 0.0;
};

struct SeenMs {
    double ms = 0.0;
};

struct MusicMs {
    double ms = 0.0;
};
