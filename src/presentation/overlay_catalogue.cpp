/*
 * Holds a global slot for every overlay picture and fills the slots from the media file tables.
 * loadOverlayCatalogue loads two single overlays and then each group, in a fixed order. Each slot
 * is null until that call and owns the picture it holds afterwards. The scenes read these slots to
 * pick the picture they draw.
 */
#include "presentation/overlay_catalogue.h"

#include <cstddef>

#include "base/media_names.h"

// Null until loadOverlayCatalogue runs; a later load replaces the picture through load().
AlphaSprite* sphereOverlay = nullptr;
AlphaSprite* blobOverlay = nullptr;
AlphaSprite* slutPictures[10] = {};
AlphaSprite* maskinePictures[10] = {};
AlphaSprite* ostPictures[7] = {};
AlphaSprite* kostPictures[3] = {};
AlphaSprite* noisePictures[2] = {};
Sprite* soyaPictures[7] = {};
AlphaSprite* maskineLatePictures[7] = {};
Sprite* hearingPictures[2] = {};
Sprite* codePictures[4] = {};
Sprite* gfxPictures[4] = {};
Sprite* msxPictures[4] = {};
Sprite* pausePictures[2] = {};

namespace {

// Loaded again (the tests do), each slot frees the picture it held. Every
// picture is full-screen, at the default placement.
void load(AlphaSprite*& slot, const media::CutoutFiles& files) {
    // The new picture is made before the old one is deleted, so a constructor that throws leaves
    // the slot holding its old picture.
    AlphaSprite* picture = new AlphaSprite(files.alpha, files.colour);
    delete slot;
    slot = picture;
    picture->resetPlacement();
}

void load(Sprite*& slot, const char* file) {
    Sprite* picture = new Sprite(file);
    delete slot;
    slot = picture;
    picture->resetPlacement();
}

// N is deduced from both arrays, so a group whose file table is not the same length as its slots
// does not compile.
template <typename Slot, typename Files, size_t N>
void loadGroup(Slot* (&slots)[N], const Files (&files)[N]) {
    for (size_t i = 0; i < N; ++i) {
        load(slots[i], files[i]);
    }
}

}  // namespace

void loadOverlayCatalogue() {
    load(sphereOverlay, media::sphereOverlay);
    load(blobOverlay, media::blobOverlay);
    loadGroup(slutPictures, media::slutPictures);
    loadGroup(maskinePictures, media::maskinePictures);
    loadGroup(ostPictures, media::ostPictures);
    loadGroup(kostPictures, media::kostPictures);
    loadGroup(noisePictures, media::noisePictures);
    loadGroup(soyaPictures, media::soyaPictures);
    loadGroup(maskineLatePictures, media::maskineLatePictures);
    loadGroup(hearingPictures, media::hearingPictures);
    loadGroup(codePictures, media::codePictures);
    loadGroup(gfxPictures, media::gfxPictures);
    loadGroup(msxPictures, media::msxPictures);
    loadGroup(pausePictures, media::pausePictures);
}
