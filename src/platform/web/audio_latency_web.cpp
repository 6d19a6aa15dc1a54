// The browser build's audio latency: the music plays through the page's Web
// Audio context (Module.velmorraAudio.context, handed over by the page or made
// by the sound library), which reports what it adds after the graph: its own
// processing (baseLatency) and the way to the speakers (outputLatency), each
// where the browser gives it.
#include <emscripten.h>

#include "platform/audio_latency.h"

// clang-format off
// Seconds; 0 without a context (a silent page), or where a browser gives neither.
EM_JS(double, webAudioContextLatency, (), {
    var audio = Module['velmorraAudio'];
    var context = audio ? audio['context'] : undefined;
    if (!context) {
        return 0;
    }
    var base = typeof context.baseLatency === 'number' ? context.baseLatency : 0;
    var output = typeof context.outputLatency === 'number' ? context.outputLatency : 0;
    return base + output;
});
// clang-format on

double outputLatencyMs(int bufferFrames, int rate) {
    const double buffer = rate > 0 ? 1000.0 * bufferFrames / rate : 0.0;
    return buffer + 1000.0 * webAudioContextLatency();
}
