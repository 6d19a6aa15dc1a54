#include "sequence/running_order.h"

#include "effects/bitmap_environment.h"
#include "effects/box.h"
#include "effects/spheres.h"
#include "effects/spike.h"
#include "effects/tunnel.h"
#include "effects/twist.h"
#include "presentation/overlay_scenes.h"

namespace {

// The cut keys of a scene's shot at t: from t alone, or from the scene's step,
// which advances frames as drawing the shot would.
template <auto shotAt>
CutKeys keysOf(SceneTime t, FrameDependentState& frames) {
    if constexpr (requires { shotAt(t, frames); }) {
        return shotAt(t, frames).cutKeys();
    } else {
        return shotAt(t).cutKeys();
    }
}

}  // namespace

const std::array<ShotKeysFunction, 10> demoShotKeys = {
    keysOf<hearingShotAt>, keysOf<creditsShotAt>,   keysOf<twistPillarShotAt>, keysOf<spikeShotAt>,
    keysOf<soyaShotAt>,    keysOf<twistRoomShotAt>, keysOf<stepBox>,           keysOf<stepSpheres>,
    keysOf<tunnelShotAt>,  keysOf<stepBitmap>,
};

void stepFrame(SceneTime t, FrameDependentState& frames) {
    for (size_t row = 0; row < demoWindows.size(); ++row) {
        if (windowHolds(demoWindows[row], t)) {
            demoShotKeys[row](t, frames);
        }
    }
}
