#include "sound/sound_checks.h"

#include <cstdint>

#include "sound/mpeg_audio.h"
#include "sound/sound_errors.h"

bool isPlayableMusicBlock(const void* block, size_t length) {
    return block != nullptr && length != 0 && length <= static_cast<size_t>(INT32_MAX) &&
           isMpegAudio(static_cast<const uint8_t*>(block), length);
}

bool isValidPan(int channel, int channelCount, int pan) {
    return channel >= 0 && channel < channelCount && pan >= -1 && pan <= 255;
}

int nullStreamError(int lastError) {
    return lastError == soundErrorNone ? soundErrorInvalidParameter : lastError;
}
