#pragma once

// The media files the demo reads from data/, with what the generator needs to
// paint each: named by the demo's own table of file names. The generator
// writes exactly these files and the tests check exactly these.

#include <array>
#include <string_view>

#include "base/media_names.h"

namespace assets {

// How a picture is used on screen, which decides what it must look like.
enum class Use {
    FullScreen,   // opaque picture drawn over the whole screen
    Cutout,       // colour picture laid over a 3D effect through its alpha picture
    Mask,         // alpha picture: its brightest channel is the opacity
    Grain,        // noise picture, its own alpha, blended over every frame
    Tile,         // surface texture drawn with repeat wrapping
    Flare,        // radial glow on black, its own alpha
    Translucent,  // box texture, its own alpha: bright edges, faint faces
    Pixelated,    // drawn with nearest filtering
    SphereMap,    // environment picture for sphere-map coordinates
};

struct Picture {
    std::string_view file;  // name inside data/
    int side;               // width and height in pixels
    Use use;
    std::string_view alpha;  // alpha picture of a cut-out, empty otherwise
};

constexpr int screenSide = 512;
constexpr int textureSide = 256;

constexpr std::string_view musicFile = media::fileInData(media::music);

// Entries of the list, named inside data/.
constexpr Picture fullScreen(const char* file) {
    return {media::fileInData(file), screenSide, Use::FullScreen, ""};
}
constexpr Picture cutout(const media::CutoutFiles& files) {
    return {media::fileInData(files.colour), screenSide, Use::Cutout,
            media::fileInData(files.alpha)};
}
constexpr Picture mask(const media::CutoutFiles& files) {
    return {media::fileInData(files.alpha), screenSide, Use::Mask, ""};
}
constexpr Picture grain(const media::CutoutFiles& files) {
    return {media::fileInData(files.colour), screenSide, Use::Grain, ""};
}
constexpr Picture texture(const char* file, Use use) {
    return {media::fileInData(file), textureSide, use, ""};
}

// Every picture once: the colour pictures, then the masks they name, then the
// effects' textures.
constexpr std::array pictures{
    fullScreen(media::loadingPicture),

    cutout(media::sphereOverlay),
    cutout(media::blobOverlay),
    cutout(media::slutPictures[0]),
    cutout(media::slutPictures[1]),
    cutout(media::slutPictures[2]),
    cutout(media::slutPictures[3]),
    cutout(media::slutPictures[4]),
    cutout(media::slutPictures[5]),
    cutout(media::slutPictures[6]),
    cutout(media::slutPictures[7]),
    cutout(media::slutPictures[8]),
    cutout(media::slutPictures[9]),
    cutout(media::maskinePictures[0]),
    cutout(media::maskinePictures[1]),
    cutout(media::maskinePictures[2]),
    cutout(media::maskinePictures[3]),
    cutout(media::maskinePictures[4]),
    cutout(media::maskinePictures[5]),
    cutout(media::maskinePictures[6]),
    cutout(media::maskinePictures[7]),
    cutout(media::maskinePictures[8]),
    cutout(media::maskinePictures[9]),
    cutout(media::ostPictures[0]),
    cutout(media::ostPictures[1]),
    cutout(media::ostPictures[2]),
    cutout(media::ostPictures[3]),
    cutout(media::ostPictures[4]),
    cutout(media::ostPictures[5]),
    cutout(media::ostPictures[6]),
    cutout(media::kostPictures[0]),
    cutout(media::kostPictures[1]),
    cutout(media::kostPictures[2]),
    grain(media::noisePictures[0]),
    grain(media::noisePictures[1]),
    fullScreen(media::soyaPictures[0]),
    fullScreen(media::soyaPictures[1]),
    fullScreen(media::soyaPictures[2]),
    fullScreen(media::soyaPictures[3]),
    fullScreen(media::soyaPictures[4]),
    fullScreen(media::soyaPictures[5]),
    fullScreen(media::soyaPictures[6]),
    cutout(media::maskineLatePictures[0]),
    cutout(media::maskineLatePictures[1]),
    cutout(media::maskineLatePictures[2]),
    cutout(media::maskineLatePictures[3]),
    cutout(media::maskineLatePictures[4]),
    cutout(media::maskineLatePictures[5]),
    cutout(media::maskineLatePictures[6]),
    fullScreen(media::hearingPictures[0]),
    fullScreen(media::hearingPictures[1]),
    fullScreen(media::codePictures[0]),
    fullScreen(media::codePictures[1]),
    fullScreen(media::codePictures[2]),
    fullScreen(media::codePictures[3]),
    fullScreen(media::gfxPictures[0]),
    fullScreen(media::gfxPictures[1]),
    fullScreen(media::gfxPictures[2]),
    fullScreen(media::gfxPictures[3]),
    fullScreen(media::msxPictures[0]),
    fullScreen(media::msxPictures[1]),
    fullScreen(media::msxPictures[2]),
    fullScreen(media::msxPictures[3]),
    fullScreen(media::pausePictures[0]),
    fullScreen(media::pausePictures[1]),

    mask(media::sphereOverlay),
    mask(media::blobOverlay),
    mask(media::slutPictures[0]),
    mask(media::slutPictures[1]),
    mask(media::slutPictures[2]),
    mask(media::slutPictures[3]),
    mask(media::slutPictures[4]),
    mask(media::slutPictures[5]),
    mask(media::slutPictures[6]),
    mask(media::slutPictures[7]),
    mask(media::slutPictures[8]),
    mask(media::slutPictures[9]),
    mask(media::maskinePictures[0]),
    mask(media::maskinePictures[1]),
    mask(media::maskinePictures[2]),
    mask(media::maskinePictures[3]),
    mask(media::maskinePictures[4]),
    mask(media::maskinePictures[5]),
    mask(media::maskinePictures[6]),
    mask(media::maskinePictures[7]),
    mask(media::ostPictures[0]),
    mask(media::ostPictures[1]),
    mask(media::ostPictures[2]),
    mask(media::ostPictures[3]),
    mask(media::ostPictures[4]),
    mask(media::ostPictures[5]),
    mask(media::ostPictures[6]),
    mask(media::kostPictures[0]),
    mask(media::kostPictures[1]),
    mask(media::kostPictures[2]),

    texture(media::twistPillarTexture, Use::Tile),
    texture(media::twistPostTexture, Use::Tile),
    texture(media::twistBarTexture, Use::Tile),
    texture(media::twistRoomTexture, Use::Tile),
    texture(media::spikeTubeTexture, Use::Tile),
    texture(media::spikeTunnelTexture, Use::Tile),
    texture(media::spikeFlareTexture, Use::Flare),
    texture(media::spheresFlareTexture, Use::Flare),
    texture(media::spheresTextures[0], Use::Tile),
    texture(media::spheresTextures[1], Use::Tile),
    texture(media::spheresTextures[2], Use::Tile),
    texture(media::boxBlobTexture, Use::Tile),
    texture(media::boxCubeTexture, Use::Translucent),
    texture(media::tunnelTubeTexture, Use::Tile),
    texture(media::tunnelCubeTexture, Use::Tile),
    texture(media::bitmapBaseTexture, Use::Pixelated),
    texture(media::bitmapEnvironmentTexture, Use::SphereMap),
};

constexpr int pictureCount = static_cast<int>(pictures.size());

// Looks a picture up by file name; null when the list has no such file.
constexpr const Picture* findPicture(std::string_view file) {
    for (const Picture& p : pictures) {
        if (p.file == file) {
            return &p;
        }
    }
    return nullptr;
}

}  // namespace assets
