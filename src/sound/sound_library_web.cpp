// The sound library in a browser tab: the page's Web Audio context decodes
// the MP3 once (decodeAudioData) and plays it from an AudioBufferSourceNode
// on the browser's own audio thread, so slow frames on the main thread never
// starve it. The output's timestamps say when each sample is heard, which
// soundHeardMusic passes on to the clock.
//
// The page hands its AudioContext over as Module.velmorraAudio = { context }
// (made inside a click or a key, so the browser lets it sound), or asks for
// no sound with { silent: true }; without either this layer makes a context
// itself. The JavaScript half keeps its state in Module.velmorraSound.
//
// The music is placed as if it had started at the moment play() returned:
// whenever the source is started (the context may only run later, after a
// click, or stop and run again mid-play), it starts at the time since play,
// so the sound joins where the pictures already are. The first start, soon
// after play(), is the exception: the music begins at its first sample, its
// time counts from the moment that is heard, and the pictures hold their
// first frame until then, rather than the sound losing the beat it opens
// with to the time its output takes to start.
#include <emscripten.h>

#include <cmath>
#include <cstdint>

#include "platform/clock.h"
#include "sound/sound_checks.h"
#include "sound/sound_errors.h"
#include "sound/sound_library.h"

struct SoundStream {
    int id = 0;  // the JavaScript half's record of the decode; 0 once released
};

namespace {

// What webSoundDecodeState reports of a stream.
enum DecodeState { decoding = 0, decoded = 1, refused = 2 };

// What webSoundHeard reports of the playing music.
enum HeardState {
    heardNothingPlays = 0,
    heardAudible = 1,
    heardEnded = 2,
    heardSilentPage = 3,
    heardHeldUntilClick = 4,
    heardSuspended = 5,
    heardClosed = 6,
    heardDecoding = 7,
    heardStarting = 8,
};

// clang-format off

// Takes the page's context (or makes one, or none on a silent page) and
// prepares the helpers the other calls use. 1 with a context, 2 on a silent
// page, 0 when the browser has no Web Audio at all.
EM_JS(int, webSoundOpen, (), {
    var given = Module['velmorraAudio'] || {};
    Module['velmorraAudio'] = given;
    var sound = { context: null, silent: !!given['silent'], ownContext: false, everRan: false,
                  stamped: false, ranAtMs: 0,
                  allowed: !!given['context'], streams: {}, nextId: 1, playing: null,
                  gestures: null,
                  // Seconds after play() within which the music still starts
                  // from its beginning: the output's start-up, not a click.
                  openingSlack: 0.5 };
    if (!sound.silent) {
        var context = given['context'];
        if (!context) {
            var Context = window['AudioContext'] || window['webkitAudioContext'];
            if (!Context) {
                return 0;
            }
            // A demo's sound never answers a key, so it asks for a tenth of
            // a second of output: a stall of the machine longer than the
            // 46 ms Chromium keeps for 'playback' empties that buffer and
            // delays the rest of the music. The output's timestamps include
            // whatever the browser keeps. One that refuses a number gets
            // its default.
            try {
                context = new Context({ 'latencyHint': 0.1 });
            } catch (error) {
                try {
                    context = new Context();
                } catch (error) {
                    return 0;
                }
            }
            sound.ownContext = true;
            given['context'] = context;
            // Firefox says whether a context made without a click may sound.
            try {
                sound.allowed = navigator['getAutoplayPolicy'] &&
                    navigator['getAutoplayPolicy']('audiocontext') === 'allowed';
            } catch (error) {
            }
        }
        sound.context = context;
        sound.everRan = context.state === 'running';
    }

    // The pair (contextTime, performanceTime): the sample of that context
    // time is heard at that performance.now() time. Chromium takes its
    // timestamp from the device position, the whole output path included;
    // Firefox subtracts outputLatency from both of its values, which leaves
    // the path out, so it is taken off here where the timestamp implies less
    // than half of it. Before the output has reported a position, the context
    // time now and the latencies the context gives stand in.
    sound.stamp = function () {
        var context = sound.context;
        var stamp = context.getOutputTimestamp ? context.getOutputTimestamp() : null;
        if (stamp && stamp.performanceTime > 0 && stamp.contextTime > 0) {
            sound.stamped = true;
            return stamp;
        }
        return null;
    };
    sound.clock = function (now) {
        var context = sound.context;
        var output = typeof context.outputLatency === 'number' ? context.outputLatency : 0;
        var base = typeof context.baseLatency === 'number' ? context.baseLatency : 0;
        var stamp = sound.stamp();
        if (stamp) {
            var implied = context.currentTime -
                (stamp.contextTime + (now - stamp.performanceTime) / 1000);
            var missing = implied < output / 2 ? output : 0;
            return { contextTime: stamp.contextTime - missing,
                     performanceTime: stamp.performanceTime };
        }
        return { contextTime: context.currentTime - output - base, performanceTime: now };
    };

    // For a moment after every resume Chromium reports no timestamp and no
    // outputLatency, and the stand-in would place the music a whole output
    // path early. An output that has given timestamps before is waited for,
    // up to this long after it runs again.
    sound.stampWaitMs = 250;

    // Starts the playing music where it belongs when the context runs.
    sound.place = function () {
        var playing = sound.playing;
        var context = sound.context;
        if (!playing || playing.ended || playing.source || !playing.buffer ||
            context.state !== 'running') {
            return;
        }
        var now = performance.now();
        if (sound.stamped && !sound.stamp() && now - sound.ranAtMs < sound.stampWaitMs) {
            return;
        }
        var clock = sound.clock(now);
        var when = context.currentTime + 0.05;
        var heardMs = clock.performanceTime + (when - clock.contextTime) * 1000;
        var offset = (heardMs - playing.playMs) / 1000;
        // Soon after play() is judged without the output's own path, which
        // is a third of a second and more where the buffer is large.
        if (!playing.started && (now - playing.playMs) / 1000 < sound.openingSlack) {
            // From here on the music counts from the moment it is first heard.
            playing.playMs = heardMs;
            offset = 0;
        }
        if (offset < 0) {
            when -= offset;
            offset = 0;
        }
        if (offset >= playing.buffer.duration) {
            playing.ended = true;
            return;
        }
        var source = context.createBufferSource();
        source.buffer = playing.buffer;
        source.connect(context.destination);
        source.onended = function () {
            if (playing.source === source) {
                playing.source = null;
                playing.ended = true;
            }
        };
        source.start(when, offset);
        playing.started = true;
        playing.source = source;
        playing.zero = when - offset;
    };

    sound.halt = function () {
        var playing = sound.playing;
        if (!playing || !playing.source) {
            return;
        }
        var source = playing.source;
        playing.source = null;
        source.onended = null;
        try {
            source.stop();
        } catch (error) {
        }
        source.disconnect();
    };

    // The state of the music and, when it is heard, its position heard now
    // and how far the context's rendering runs ahead of it.
    sound.heard = function () {
        var now = performance.now();
        var playing = sound.playing;
        var result = { state: 0, positionMs: 0, atMs: now, aheadMs: 0 };
        if (!playing) {
            return result;
        }
        var context = sound.context;
        if (playing.ended) {
            result.state = 2;
        } else if (sound.silent) {
            result.state = 3;
        } else if (context.state === 'closed') {
            result.state = 6;
        } else if (context.state !== 'running') {
            result.state = sound.everRan ? 5 : sound.allowed ? 8 : 4;
        } else if (!playing.buffer) {
            result.state = 7;
        } else {
            sound.place();
            if (!playing.source) {
                result.state = playing.ended ? 2 : 8;
                return result;
            }
            var clock = sound.clock(now);
            var heardTime = clock.contextTime + (now - clock.performanceTime) / 1000;
            result.state = 1;
            result.positionMs = (heardTime - playing.zero) * 1000;
            result.aheadMs = (context.currentTime - heardTime) * 1000;
        }
        return result;
    };

    if (sound.context) {
        // Every change of state places the music anew: the context may have
        // stopped and run again before the first of its events is seen.
        sound.follow = function () {
            sound.halt();
            if (sound.context.state === 'running') {
                sound.everRan = true;
                sound.ranAtMs = performance.now();
                sound.place();
            }
        };
        sound.context.addEventListener('statechange', sound.follow);
        // A context the browser held back runs after a click or a key.
        sound.gestures = function () {
            if (sound.context.state === 'suspended') {
                sound.context.resume().catch(function () {});
            }
        };
        ['click', 'keydown', 'touchend'].forEach(function (type) {
            window.addEventListener(type, sound.gestures, true);
        });
    }
    Module['velmorraSound'] = sound;
    return sound.context ? 1 : 2;
});

// Copies the bytes and starts decoding them; returns the stream's id, or 0
// when the copy cannot be made.
EM_JS(int, webSoundDecode, (const uint8_t* bytes, size_t length), {
    var sound = Module['velmorraSound'];
    var id = sound.nextId++;
    var record = { state: 0, buffer: null };
    if (!sound.context) {
        record.state = 1;
        sound.streams[id] = record;
        return id;
    }
    var copy;
    try {
        copy = HEAPU8.slice(bytes, bytes + length).buffer;
    } catch (error) {
        return 0;
    }
    sound.streams[id] = record;
    var done = function (buffer) {
        record.buffer = buffer;
        record.state = 1;
        if (sound.playing && sound.playing.record === record) {
            sound.playing.buffer = buffer;
            sound.place();
        }
    };
    var refuse = function () {
        record.state = 2;
    };
    try {
        var promise = sound.context.decodeAudioData(copy, done, refuse);
        if (promise && promise.catch) {
            promise.catch(function () {});
        }
    } catch (error) {
        refuse();
    }
    return id;
});

EM_JS(int, webSoundDecodeState, (int id), {
    var record = Module['velmorraSound'].streams[id];
    return record ? record.state : 2;
});

// Plays the stream from now: play() returns right after this.
EM_JS(void, webSoundPlay, (int id), {
    var sound = Module['velmorraSound'];
    sound.halt();
    var record = sound.streams[id];
    sound.playing = { record: record, buffer: record.buffer, playMs: performance.now(),
                      source: null, zero: 0, ended: false, started: false };
    sound.place();
});

EM_JS(void, webSoundForget, (int id), {
    var sound = Module['velmorraSound'];
    if (sound.playing && sound.playing.record === sound.streams[id]) {
        sound.halt();
        sound.playing = null;
    }
    delete sound.streams[id];
});

EM_JS(void, webSoundShut, (), {
    var sound = Module['velmorraSound'];
    sound.halt();
    sound.playing = null;
    sound.streams = {};
    if (sound.context) {
        sound.context.removeEventListener('statechange', sound.follow);
        ['click', 'keydown', 'touchend'].forEach(function (type) {
            window.removeEventListener(type, sound.gestures, true);
        });
        if (sound.ownContext) {
            sound.context.close().catch(function () {});
            delete Module['velmorraAudio']['context'];
        }
    }
    delete Module['velmorraSound'];
});

// Writes the position heard (ms), the performance.now() time it is heard at
// and how far the rendering runs ahead (ms) into reading[0], [1] and [2];
// returns a HeardState.
EM_JS(int, webSoundHeard, (double* reading), {
    var heard = Module['velmorraSound'].heard();
    HEAPF64[reading >> 3] = heard.positionMs;
    HEAPF64[(reading >> 3) + 1] = heard.atMs;
    HEAPF64[(reading >> 3) + 2] = heard.aheadMs;
    return heard.state;
});

EM_JS(int, webSoundRate, (), {
    var context = Module['velmorraSound'].context;
    return context ? Math.round(context.sampleRate) : 0;
});

// clang-format on

bool silentPage = false;
SoundStream* playingStream = nullptr;

// The one stream that plays is reported on the first channel, as natively.
constexpr int musicChannel = 0;
// The browser decodes a few minutes of MP3 in about a second; on a machine
// too busy for that the music starts once decoded, joining the pictures.
constexpr double decodeWaitLimitMs = 20000.0;
constexpr unsigned decodePollMs = 10;

// The performance-counter count at performance.now() time atMs: both clocks
// are read together and the difference is carried over.
int64_t countAtPageTime(double atMs) {
    const double before = emscripten_get_now();
    const int64_t count = performanceCounter();
    const double after = emscripten_get_now();
    const double nowMs = (before + after) / 2.0;
    const double frequency = static_cast<double>(performanceFrequency());
    return count + static_cast<int64_t>(std::llround((atMs - nowMs) * frequency / 1000.0));
}

const char* silentReasonText(int state) {
    switch (state) {
        case heardSilentPage:
            return "the page plays without sound";
        case heardHeldUntilClick:
            return "the browser holds the sound back until a click";
        case heardSuspended:
            return "the page's audio is suspended";
        case heardClosed:
            return "the page's audio was closed";
        case heardDecoding:
            return "the browser is still decoding the music";
        case heardStarting:
            return "the page's audio is starting";
        case heardEnded:
            return "the music ended";
        default:
            return "";
    }
}

}  // namespace

bool soundInit(int rate, int maxChannels) {
    if (!checkSoundInit(rate, maxChannels)) {
        return false;
    }
    const int opened = webSoundOpen();
    if (opened == 0) {
        return failSound(soundErrorOutputDevice);
    }
    silentPage = opened == 2;
    markSoundOpen(maxChannels);
    return true;
}

SoundStream* soundStreamOpenMemory(const void* block, size_t length) {
    if (!checkStreamOpen(block, length)) {
        return nullptr;
    }
    const int id = webSoundDecode(static_cast<const uint8_t*>(block), length);
    if (id == 0) {
        failSound(soundErrorOutOfMemory);
        return nullptr;
    }
    auto* stream = new SoundStream{id};
    addOpenStream(stream);
    return stream;
}

int soundStreamPlay(SoundStream* stream) {
    if (!checkStreamPlay(stream)) {
        return -1;
    }
    // Its decode went with an earlier soundClose.
    if (stream->id == 0) {
        failSound(soundErrorInvalidParameter);
        return -1;
    }
    if (playingStream != nullptr && playingStream != stream) {
        failSound(soundErrorChannelAllocation);
        return -1;
    }
    // The decode ran while the effects were built; the page yields to the
    // browser here until it is done, or the wait is over.
    const double waitStart = emscripten_get_now();
    while (webSoundDecodeState(stream->id) == decoding &&
           emscripten_get_now() - waitStart < decodeWaitLimitMs) {
        emscripten_sleep(decodePollMs);
    }
    if (webSoundDecodeState(stream->id) == refused) {
        failSound(soundErrorUnknownFormat);
        return -1;
    }
    webSoundPlay(stream->id);
    playingStream = stream;
    return musicChannel;
}

bool soundStreamClose(SoundStream* stream) {
    if (!removeOpenStream(stream)) {
        return false;
    }
    if (stream->id != 0) {
        webSoundForget(stream->id);
    }
    if (stream == playingStream) {
        playingStream = nullptr;
    }
    delete stream;
    return true;
}

void soundClose() {
    if (!soundIsOpen()) {
        return;
    }
    webSoundShut();
    for (SoundStream* stream : openSoundStreams()) {
        stream->id = 0;
    }
    playingStream = nullptr;
    markSoundClosed();
}

MixedMusic soundMixedMusic() {
    // Nothing is mixed here: the browser plays the decoded music itself.
    return MixedMusic{};
}

HeardMusic soundHeardMusic() {
    HeardMusic heard;
    heard.reported = true;
    if (!soundIsOpen()) {
        return heard;
    }
    double reading[3] = {0.0, 0.0, 0.0};
    const int state = webSoundHeard(reading);
    heard.audible = state == heardAudible;
    heard.ended = state == heardEnded;
    heard.positionMs = reading[0];
    heard.atCount = countAtPageTime(reading[1]);
    heard.outputAheadMs = reading[2];
    heard.silentReason = silentReasonText(state);
    return heard;
}

int soundMixRate() {
    return soundIsOpen() ? webSoundRate() : 0;
}

int soundBufferFrames() {
    return 0;
}

const char* soundDriverName() {
    if (!soundIsOpen()) {
        return "";
    }
    return silentPage ? "none" : "webaudio";
}
