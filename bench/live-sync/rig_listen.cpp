// The rig's ear: records a PulseAudio source (the sink's monitor) and stamps
// every block with the wall clock when it is read, and with the moment its
// first sample is heard by PulseAudio's own account: that, minus the record
// stream's latency at the moment. A monitor hands the sink's sound over as
// soon as the sink has mixed it, up to the sink's latency before it plays.
//
//   velmorra_rig_listen SOURCE OUT_WAV OUT_STAMPS [BLOCK_MS]
//
// BLOCK_MS (100) is the block the ear asks for. A monitor's record stream
// that asks for a shorter latency than the sink's players makes the sink mix
// that much less ahead, and the players' streams, sized for the latency they
// asked for, then sound earlier than they reckon (by 6.6 ms for a 2048-frame
// stream at 5 ms blocks): the ear asks for more than the rig's own keeper
// stream (80 ms at the sink), so that it never sets the sink's pace.
//
// Runs until SIGINT or SIGTERM. OUT_WAV: 16-bit stereo 44.1 kHz. OUT_STAMPS:
// one line a block, "FIRST_FRAME HEARD_MICROSECONDS ARRIVAL_MICROSECONDS
// SINK_LATENCY_MICROSECONDS", times on the wall clock the screen recorder and
// the control use; the sink's latency is its last report, how far ahead of
// playing it mixes, which the monitor's latency already takes off.

#include <pulse/error.h>
#include <pulse/mainloop-signal.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>
#include <time.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t rate = 44100;
constexpr uint32_t channels = 2;
constexpr uint32_t frameBytes = 2 * channels;

int64_t wallMicros() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
}

struct Listener {
    pa_mainloop* loop = nullptr;
    pa_stream* stream = nullptr;
    const char* source = nullptr;
    uint32_t blockBytes = 0;
    FILE* wav = nullptr;
    FILE* stamps = nullptr;
    uint64_t frames = 0;
    const char* failure = nullptr;
};

void writeWavHeader(FILE* wav, uint64_t frames) {
    const auto dataBytes = static_cast<uint32_t>(frames * frameBytes);
    const uint32_t riffBytes = 36 + dataBytes, fmtBytes = 16, byteRate = rate * frameBytes;
    const uint16_t pcm = 1, channelCount = channels, align = frameBytes, bits = 16;
    std::fseek(wav, 0, SEEK_SET);
    std::fwrite("RIFF", 1, 4, wav);
    std::fwrite(&riffBytes, 4, 1, wav);
    std::fwrite("WAVEfmt ", 1, 8, wav);
    std::fwrite(&fmtBytes, 4, 1, wav);
    std::fwrite(&pcm, 2, 1, wav);
    std::fwrite(&channelCount, 2, 1, wav);
    std::fwrite(&rate, 4, 1, wav);
    std::fwrite(&byteRate, 4, 1, wav);
    std::fwrite(&align, 2, 1, wav);
    std::fwrite(&bits, 2, 1, wav);
    std::fwrite("data", 1, 4, wav);
    std::fwrite(&dataBytes, 4, 1, wav);
}

void stop(Listener& listener, const char* failure) {
    if (listener.failure == nullptr) {
        listener.failure = failure;
    }
    pa_mainloop_quit(listener.loop, failure == nullptr ? 0 : 1);
}

// Each block as it arrives: its latency read before it is dropped, while the
// stream's read index still points at its first sample.
void onReadable(pa_stream* stream, size_t, void* userdata) {
    auto& listener = *static_cast<Listener*>(userdata);
    const void* data = nullptr;
    size_t bytes = 0;
    while (pa_stream_readable_size(stream) > 0) {
        pa_usec_t latency = 0;
        int negative = 0;
        const bool timed = pa_stream_get_latency(stream, &latency, &negative) == 0;
        const int64_t arrival = wallMicros();
        if (pa_stream_peek(stream, &data, &bytes) < 0) {
            stop(listener, "cannot read the stream");
            return;
        }
        if (bytes == 0) {
            break;
        }
        // A hole in the source comes as a length without data: silence.
        static const std::vector<char> silence(1 << 16);
        for (size_t written = 0; written < bytes;) {
            const size_t part = std::min(bytes - written, silence.size());
            std::fwrite(data != nullptr ? static_cast<const char*>(data) + written : silence.data(),
                        1, part, listener.wav);
            written += part;
        }
        if (timed) {
            const int64_t signedLatency =
                negative ? -static_cast<int64_t>(latency) : static_cast<int64_t>(latency);
            const pa_timing_info* timing = pa_stream_get_timing_info(stream);
            std::fprintf(listener.stamps, "%llu %lld %lld %llu\n",
                         static_cast<unsigned long long>(listener.frames),
                         static_cast<long long>(arrival - signedLatency),
                         static_cast<long long>(arrival),
                         static_cast<unsigned long long>(timing ? timing->sink_usec : 0));
        }
        listener.frames += bytes / frameBytes;
        pa_stream_drop(stream);
    }
}

void onStreamState(pa_stream* stream, void* userdata) {
    if (pa_stream_get_state(stream) == PA_STREAM_FAILED) {
        stop(*static_cast<Listener*>(userdata), "the record stream failed");
    }
}

void onContextState(pa_context* context, void* userdata) {
    auto& listener = *static_cast<Listener*>(userdata);
    switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY: {
            const pa_sample_spec spec{PA_SAMPLE_S16LE, rate, channels};
            listener.stream = pa_stream_new(context, "velmorra rig listen", &spec, nullptr);
            const auto serverChooses = static_cast<uint32_t>(-1);
            const pa_buffer_attr buffer{serverChooses, serverChooses, serverChooses, serverChooses,
                                        listener.blockBytes};
            pa_stream_set_state_callback(listener.stream, onStreamState, &listener);
            pa_stream_set_read_callback(listener.stream, onReadable, &listener);
            const auto flags = static_cast<pa_stream_flags_t>(
                PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE |
                PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
            if (pa_stream_connect_record(listener.stream, listener.source, &buffer, flags) < 0) {
                stop(listener, pa_strerror(pa_context_errno(context)));
            }
            break;
        }
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            stop(listener, pa_strerror(pa_context_errno(context)));
            break;
        default:
            break;
    }
}

void onSignal(pa_mainloop_api*, pa_signal_event*, int, void* userdata) {
    stop(*static_cast<Listener*>(userdata), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: velmorra_rig_listen SOURCE OUT_WAV OUT_STAMPS [BLOCK_MS]\n");
        return 2;
    }
    const int blockMs = argc == 5 ? std::atoi(argv[4]) : 100;
    if (blockMs < 1 || blockMs > 1000) {
        std::fprintf(stderr, "rig_listen: BLOCK_MS is 1 to 1000, not %s\n", argv[4]);
        return 2;
    }
    Listener listener;
    listener.source = argv[1];
    listener.blockBytes = rate * static_cast<uint32_t>(blockMs) / 1000 * frameBytes;
    listener.wav = std::fopen(argv[2], "wb");
    listener.stamps = std::fopen(argv[3], "w");
    if (listener.wav == nullptr || listener.stamps == nullptr) {
        std::fprintf(stderr, "rig_listen: cannot write %s or %s\n", argv[2], argv[3]);
        return 1;
    }
    writeWavHeader(listener.wav, 0);
    listener.loop = pa_mainloop_new();
    pa_mainloop_api* api = pa_mainloop_get_api(listener.loop);
    pa_signal_init(api);
    pa_signal_new(SIGINT, onSignal, &listener);
    pa_signal_new(SIGTERM, onSignal, &listener);
    pa_context* context = pa_context_new(api, "velmorra rig listen");
    pa_context_set_state_callback(context, onContextState, &listener);
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) {
        std::fprintf(stderr, "rig_listen: %s\n", pa_strerror(pa_context_errno(context)));
        return 1;
    }
    int result = 0;
    pa_mainloop_run(listener.loop, &result);
    if (listener.stream != nullptr) {
        pa_stream_disconnect(listener.stream);
        pa_stream_unref(listener.stream);
    }
    pa_context_disconnect(context);
    pa_context_unref(context);
    pa_signal_done();
    pa_mainloop_free(listener.loop);
    writeWavHeader(listener.wav, listener.frames);
    std::fclose(listener.wav);
    std::fclose(listener.stamps);
    if (listener.failure != nullptr) {
        std::fprintf(stderr, "rig_listen: %s\n", listener.failure);
        return 1;
    }
    return 0;
}
