#pragma once

#include <cstddef>
#include <vector>

#include "sound/sound_library.h"

// The checks every output of the sound library makes alike, and the state
// they read: whether the library is open, the error soundGetError reports
// and the open streams, so that the page and the native build refuse the
// same calls with the same codes. soundGetError and soundSetPan are defined
// here whole; each output does the rest of its calls itself.
//
// A check returns true when the call may go on; otherwise it has recorded
// the failure and returns false.

// Records code as the latest failure. False, for the calls that return bool.
bool failSound(int code);

// soundInit: not open already, with a positive rate and channel count. The
// output calls markSoundOpen once its device is open, and soundClose ends
// with markSoundClosed.
bool checkSoundInit(int rate, int maxChannels);
void markSoundOpen(int maxChannels);
void markSoundClosed();
bool soundIsOpen();

// soundStreamOpenMemory: the library open and the block a playable MP3. The
// stream made from it then goes on the list of open streams.
bool checkStreamOpen(const void* block, size_t length);
void addOpenStream(SoundStream* stream);
const std::vector<SoundStream*>& openSoundStreams();

// soundStreamPlay: the library open and the stream on the list; a null
// stream (what a failed open gives) fails with the open's reason.
bool checkStreamPlay(const SoundStream* stream);

// soundStreamClose: takes the stream off the list, for the caller to release
// and delete; false with an invalid parameter when it is not on it.
bool removeOpenStream(SoundStream* stream);
