#include "sound/sound_checks.h"

#include <algorithm>
#include <cstdint>

#include "sound/mpeg_audio.h"
#include "sound/sound_errors.h"

namespace {

bool initialised = false;
int channelCount = 0;
int lastError = soundErrorNone;
std::vector<SoundStream*> openStreams;

bool isOpen(const SoundStream* stream) {
    return std::find(openStreams.begin(), openStreams.end(), stream) != openStreams.end();
}

}  // namespace

bool failSound(int code) {
    lastError = code;
    return false;
}

bool checkSoundInit(int rate, int maxChannels) {
    if (initialised) {
        return failSound(soundErrorAlreadyInitialised);
    }
    if (rate <= 0 || maxChannels <= 0) {
        return failSound(soundErrorInvalidParameter);
    }
    return true;
}

void markSoundOpen(int maxChannels) {
    channelCount = maxChannels;
    initialised = true;
}

void markSoundClosed() {
    channelCount = 0;
    initialised = false;
}

bool soundIsOpen() {
    return initialised;
}

bool checkStreamOpen(const void* block, size_t length) {
    if (!initialised) {
        return failSound(soundErrorNotInitialised);
    }
    // MPEG audio frames (after any ID3v2 tags) in at most 2 GiB, checked
    // before any decoder sees the block: the browser's takes other formats.
    if (block == nullptr || length == 0 || length > static_cast<size_t>(INT32_MAX) ||
        !isMpegAudio(static_cast<const uint8_t*>(block), length)) {
        return failSound(soundErrorUnknownFormat);
    }
    return true;
}

void addOpenStream(SoundStream* stream) {
    openStreams.push_back(stream);
}

const std::vector<SoundStream*>& openSoundStreams() {
    return openStreams;
}

bool checkStreamPlay(const SoundStream* stream) {
    if (!initialised) {
        return failSound(soundErrorNotInitialised);
    }
    if (stream == nullptr) {
        // The open's failure, or an invalid parameter when nothing failed.
        return failSound(lastError == soundErrorNone ? soundErrorInvalidParameter : lastError);
    }
    if (!isOpen(stream)) {
        return failSound(soundErrorInvalidParameter);
    }
    return true;
}

bool removeOpenStream(SoundStream* stream) {
    // A null stream is never on the list.
    const auto found = std::find(openStreams.begin(), openStreams.end(), stream);
    if (found == openStreams.end()) {
        return failSound(soundErrorInvalidParameter);
    }
    openStreams.erase(found);
    return true;
}

int soundGetError() {
    return lastError;
}

bool soundSetPan(int channel, int pan) {
    if (!initialised) {
        return failSound(soundErrorNotInitialised);
    }
    // -1 for plain stereo, 0 (left) to 255 (right), on a channel there is.
    if (channel < 0 || channel >= channelCount || pan < -1 || pan > 255) {
        return failSound(soundErrorInvalidParameter);
    }
    return true;
}
