#pragma once

#include <string>

// Whether the file at path is a finished video container, judged by its
// structure rather than its first bytes: an MP4 whose top-level boxes run
// from "ftyp" to the end of the file and include "moov" (the index without
// which nothing plays) and "mdat"; or a Matroska/WebM file whose segment holds
// its tracks and at least one cluster. An encoder that exits 0 may still have
// written a header alone.
bool isFinishedVideo(const std::string& path);
