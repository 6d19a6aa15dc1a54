#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recording.h"
#include "sequence/cut_list.h"

// Times a cut on the recorded screen by what it shows rather than by how much
// it changes: the demo's own pictures just before and from each cut, drawn
// offline at the player's size and reduced as the recording is, say for each
// recorded frame near the cut which side of it the frame shows. Where a scene
// moves the whole picture every frame (a zoom, a tunnel), or a flicker runs
// into a cut, a change alone cannot tell the cut from its neighbours; the
// pictures can.

// The moments to draw for the cuts: just before each, and from it on, with a
// second picture on each side two frames away where no other cut lies
// between.
std::vector<SceneTime> referenceTimes(const std::vector<Cut>& cuts);

// The demo's pictures at the reference times, in time order.
struct CutPictures {
    std::vector<SceneTime> ms;
    std::vector<std::vector<uint8_t>> pictures;
};

// gray: raw 8-bit grey pictures of pictureSize pixels, one for each time in
// times (one a line, in ms). False with a message when they do not match.
bool readCutPictures(const std::string& gray, const std::string& times, size_t pictureSize,
                     CutPictures& out, std::string& error);

// The first recorded frame from fromMs to toMs that shows cut i's new
// picture, when the frames there split cleanly: every one before it nearer to
// the pictures before the cut, every one from it on nearer to those after,
// and at least one on each side. NaN otherwise.
double cutShownMs(const Recording& recording, const CutPictures& pictures,
                  const std::vector<Cut>& cuts, size_t i, double fromMs, double toMs);
