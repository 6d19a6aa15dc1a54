#pragma once

// Every file the demo reads from its data directory, written as the demo
// opens it. The effects, the overlay catalogue and the media generator take
// their names from here, so that a name cannot drift between them. Most of the
// effects' own textures are written with a backslash; both separators name
// files in the same directory.

#include <string_view>

namespace media {

// A picture laid over the frame through an alpha picture.
struct CutoutFiles {
    const char* colour;
    const char* alpha;
};

inline constexpr const char* loadingPicture = "data/loading.jpg";
inline constexpr const char* music = "data/music.mp3";
// The window's icon, for window managers that show one.
inline constexpr const char* windowIcon = "data/icon.bmp";

// The overlay catalogue's pictures, group by group in the order they load.
inline constexpr CutoutFiles sphereOverlay = {"data/sphereoverlay.jpg",
                                              "data/sphereoverlay_alfa.jpg"};
inline constexpr CutoutFiles blobOverlay = {"data/bloboverlay.jpg", "data/bloboverlay_alfa.jpg"};
inline constexpr CutoutFiles slutPictures[10] = {
    {"data/slut1.jpg", "data/slut1_alfa.jpg"}, {"data/slut2.jpg", "data/slut2_alfa.jpg"},
    {"data/slut3.jpg", "data/slut3_alfa.jpg"}, {"data/slut4.jpg", "data/slut4_alfa.jpg"},
    {"data/slut5.jpg", "data/slut5_alfa.jpg"}, {"data/slut6.jpg", "data/slut6_alfa.jpg"},
    {"data/slut7.jpg", "data/slut7_alfa.jpg"}, {"data/slut8.jpg", "data/slut8_alfa.jpg"},
    {"data/slut9.jpg", "data/slut9_alfa.jpg"}, {"data/slut10.jpg", "data/slut10_alfa.jpg"},
};
// The last two machine pictures share the eighth one's alpha picture.
inline constexpr CutoutFiles maskinePictures[10] = {
    {"data/maskine1.jpg", "data/maskine1_alfa.jpg"},
    {"data/maskine2.jpg", "data/maskine2_alfa.jpg"},
    {"data/maskine3.jpg", "data/maskine3_alfa.jpg"},
    {"data/maskine4.jpg", "data/maskine4_alfa.jpg"},
    {"data/maskine5.jpg", "data/maskine5_alfa.jpg"},
    {"data/maskine6.jpg", "data/maskine6_alfa.jpg"},
    {"data/maskine7.jpg", "data/maskine7_alfa.jpg"},
    {"data/maskine8.jpg", "data/maskine8_alfa.jpg"},
    {"data/maskine9.jpg", "data/maskine8_alfa.jpg"},
    {"data/maskine10.jpg", "data/maskine8_alfa.jpg"},
};
inline constexpr CutoutFiles ostPictures[7] = {
    {"data/ost1.jpg", "data/ost1_alfa.jpg"}, {"data/ost2.jpg", "data/ost2_alfa.jpg"},
    {"data/ost3.jpg", "data/ost3_alfa.jpg"}, {"data/ost4.jpg", "data/ost4_alfa.jpg"},
    {"data/ost5.jpg", "data/ost5_alfa.jpg"}, {"data/ost6.jpg", "data/ost6_alfa.jpg"},
    {"data/ost7.jpg", "data/ost7_alfa.jpg"},
};
inline constexpr CutoutFiles kostPictures[3] = {
    {"data/kost1.jpg", "data/kost1_alfa.jpg"},
    {"data/kost2.jpg", "data/kost2_alfa.jpg"},
    {"data/kost3.jpg", "data/kost3_alfa.jpg"},
};
// Each grain picture is its own alpha picture: bright grain is opaque.
inline constexpr CutoutFiles noisePictures[2] = {
    {"data/nois1.jpg", "data/nois1.jpg"},
    {"data/nois2.jpg", "data/nois2.jpg"},
};
inline constexpr const char* soyaPictures[7] = {
    "data/soya1.jpg", "data/soya2.jpg", "data/soya3.jpg", "data/soya4.jpg",
    "data/soya5.jpg", "data/soya6.jpg", "data/soya7.jpg",
};
inline constexpr CutoutFiles maskineLatePictures[7] = {
    {"data/maskine11.jpg", "data/maskine8_alfa.jpg"},
    {"data/maskine12.jpg", "data/maskine8_alfa.jpg"},
    {"data/maskine13.jpg", "data/maskine8_alfa.jpg"},
    {"data/maskine14.jpg", "data/maskine8_alfa.jpg"},
    {"data/maskine15.jpg", "data/maskine8_alfa.jpg"},
    {"data/maskine16.jpg", "data/maskine8_alfa.jpg"},
    {"data/maskine17.jpg", "data/maskine8_alfa.jpg"},
};
inline constexpr const char* hearingPictures[2] = {
    "data/hearing1.jpg",
    "data/hearing2.jpg",
};
inline constexpr const char* codePictures[4] = {
    "data/code1.jpg",
    "data/code2.jpg",
    "data/code3.jpg",
    "data/code4.jpg",
};
inline constexpr const char* gfxPictures[4] = {
    "data/gfx1.jpg",
    "data/gfx2.jpg",
    "data/gfx3.jpg",
    "data/gfx4.jpg",
};
inline constexpr const char* msxPictures[4] = {
    "data/msx1.jpg",
    "data/msx2.jpg",
    "data/msx3.jpg",
    "data/msx4.jpg",
};
inline constexpr const char* pausePictures[2] = {
    "data/pause1.jpg",
    "data/pause2.jpg",
};

// The effects' own textures.
inline constexpr const char* twistPillarTexture = "data/twistbox2.jpg";
inline constexpr const char* twistPostTexture = "data\\twist_1.jpg";
inline constexpr const char* twistBarTexture = "data\\twist_2.jpg";
inline constexpr const char* twistRoomTexture = "data\\twist_3.jpg";
inline constexpr const char* spikeTubeTexture = "data\\spike_texture.jpg";
inline constexpr const char* spikeTunnelTexture = "data\\spike_tunnel_texture.jpg";
inline constexpr const char* spikeFlareTexture = "data\\spike_flare_texture.jpg";
inline constexpr const char* spheresFlareTexture = "data\\sphere_flare.jpg";
inline constexpr const char* spheresTextures[3] = {
    "data\\spheres_texture1.jpg",
    "data\\spheres_texture2.jpg",
    "data\\spheres_texture3.jpg",
};
inline constexpr const char* boxBlobTexture = "data\\kasse_texture.jpg";
inline constexpr const char* boxCubeTexture = "data\\kasse_trans_texture.jpg";
inline constexpr const char* tunnelTubeTexture = "data\\tunnel_texture.jpg";
inline constexpr const char* tunnelCubeTexture = "data\\tunnel_kasse_texture.jpg";
inline constexpr const char* bitmapBaseTexture = "data\\bitmap_texture.jpg";
inline constexpr const char* bitmapEnvironmentTexture = "data\\bitmap_env.jpg";

// The file's name inside the data directory: the path without "data/" or
// "data\\".
constexpr std::string_view fileInData(std::string_view path) {
    return path.substr(5);
}

}  // namespace media
