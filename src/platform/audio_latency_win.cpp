// The Windows build's audio latency. SDL plays through WASAPI in shared mode
// and reports the mixer's own chunk as its buffer, but it feeds the endpoint
// one device period at a time: it waits until the endpoint buffer holds at
// most one period, adds one, and keeps less than a period of converted sound
// of its own. So a chunk just mixed waits behind at most two periods, and
// after that the audio engine holds it for its stream latency. Both come from
// a client opened like SDL's for the moment (the default endpoint, shared
// mode, the mixer's rate). Under Wine the endpoint buffer is winepulse's: its
// padding is a clock of its own, while the sound waits in that buffer (three
// periods) until PulseAudio takes it, and PulseAudio then holds about two
// (its stream's buffer and sink latency averaged 18 - 21 ms, by pactl, in
// each of 22 plays). Those parts add up to less than the sound takes, so the
// rest comes from whole plays timed at PulseAudio's monitor by
// bench/live-sync: with 90 ms in all the pictures came a median 5.0 ms
// after the sound in 19 of 20 plays (from 17 ms after to 3 ms before it),
// with 81 ms 6 and 11 ms before it. So under Wine the engine counts three
// and a half periods beyond winepulse's buffer. Other drivers (directsound,
// winmm) keep the buffer SDL reports.
#include <windows.h>
// After windows.h, which they need.
#include <SDL.h>
#include <audioclient.h>
#include <mmdeviceapi.h>

#include <cstring>
#include <optional>

#include "platform/audio_latency.h"

namespace {

struct SharedModeTiming {
    double periodMs = 0.0;
    double streamLatencyMs = 0.0;
    double bufferMs = 0.0;
};

template <typename Interface>
void release(Interface*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

std::optional<SharedModeTiming> sharedModeTiming(int rate) {
    IMMDeviceEnumerator* devices = nullptr;
    IMMDevice* device = nullptr;
    IAudioClient* client = nullptr;
    WAVEFORMATEX* format = nullptr;
    std::optional<SharedModeTiming> timing;
    REFERENCE_TIME period = 0;
    REFERENCE_TIME latency = 0;
    UINT32 bufferFrames = 0;
    if (SUCCEEDED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                   __uuidof(IMMDeviceEnumerator),
                                   reinterpret_cast<void**>(&devices))) &&
        SUCCEEDED(devices->GetDefaultAudioEndpoint(eRender, eConsole, &device)) &&
        SUCCEEDED(device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                                   reinterpret_cast<void**>(&client))) &&
        SUCCEEDED(client->GetDevicePeriod(&period, nullptr)) &&
        SUCCEEDED(client->GetMixFormat(&format))) {
        // The stream SDL asks for: the mixer's rate, converted by WASAPI.
        DWORD flags = AUDCLNT_STREAMFLAGS_EVENTCALLBACK;
        if (format->nSamplesPerSec != static_cast<DWORD>(rate)) {
            flags |= AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM | AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY;
            format->nSamplesPerSec = static_cast<DWORD>(rate);
            format->nAvgBytesPerSec = format->nSamplesPerSec * format->nBlockAlign;
        }
        if (SUCCEEDED(client->Initialize(AUDCLNT_SHAREMODE_SHARED, flags, 0, 0, format, nullptr)) &&
            SUCCEEDED(client->GetStreamLatency(&latency)) &&
            SUCCEEDED(client->GetBufferSize(&bufferFrames))) {
            // REFERENCE_TIME counts 100 ns.
            timing = SharedModeTiming{period / 1e4, latency / 1e4, 1000.0 * bufferFrames / rate};
        }
    }
    CoTaskMemFree(format);
    release(client);
    release(device);
    release(devices);
    return timing;
}

bool underWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

double outputLatencyMs(int bufferFrames, int rate) {
    if (rate <= 0) {
        return 0.0;
    }
    const double reported = 1000.0 * bufferFrames / rate;
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver == nullptr || std::strcmp(driver, "wasapi") != 0) {
        return reported;
    }
    // SDL has initialised COM on this thread already; this only balances.
    const bool comHere = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    const std::optional<SharedModeTiming> timing = sharedModeTiming(rate);
    if (comHere) {
        CoUninitialize();
    }
    if (!timing) {
        return reported;
    }
    const double engine =
        underWine() ? timing->bufferMs + 3.5 * timing->periodMs : timing->streamLatencyMs;
    return 2.0 * timing->periodMs + engine;
}
