#pragma once

#include <cstddef>

// The argument checks every output of the sound library makes alike, so that
// the page and the native build refuse the same calls with the same codes.

// Music the library opens: MPEG audio frames (after any ID3v2 tags) in a
// block of at most 2 GiB.
bool isPlayableMusicBlock(const void* block, size_t length);

// A pan the library takes on one of channelCount channels: -1 for plain
// stereo, 0 (left) to 255 (right).
bool isValidPan(int channel, int channelCount, int pan);

// What playing a null stream reports: the failure of the open that gave it,
// or an invalid parameter when there was none.
int nullStreamError(int lastError);
