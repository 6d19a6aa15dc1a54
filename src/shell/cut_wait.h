#pragma once

#include <span>

#include "base/scene_time.h"
#include "shell/time_bases.h"

// A cut can only be seen when a picture appears. At a low frame rate the
// picture that shows it appears up to half a frame before its beat or, when
// the cut falls late in the frame before, up to a frame after it. So when a
// cut falls between the moment the next picture would appear and the moment
// the one after would replace it, the loop waits for the difference before
// it draws: the picture with the cut appears on its beat, and the one before
// stays up that much longer. Motion between cuts is timed as before.
//
// Only frames slower than a 60 Hz screen's refresh are held: a faster loop
// already puts every cut within half a refresh of its beat, and runs freely.
inline constexpr double longestCutWaitMs = 100.0;
inline constexpr double shortestHeldFrameMs = 1000.0 / 60.0;

// How long to wait before drawing the next picture (0 for no wait). cuts: the
// scene times of the cuts, in order; shown: the scene time the last picture
// drawn showed; appears: the music heard when the next picture would appear;
// frameMs: how long it would stay. Waits of a frame or more, or longer than
// longestCutWaitMs, are not made: the frame after is the better one to wait.
// Frames of shortestHeldFrameMs or less never wait.
double cutWaitMs(std::span<const SceneTime> cuts, MusicMs shown, MusicMs appears, double frameMs);
