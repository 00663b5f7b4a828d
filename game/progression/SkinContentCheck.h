#pragma once
// The start-up check of the skin content, before anything is written: the catalogue, every model it names (read
// strictly, so a fault the game would only log is refused here) and every skin's thumbnail descriptor. The first
// fault throws engine::resources::ContentError naming the file and the field.
//
// Thumbnail descriptor, "SkinThumbnails/<code>.json", what the thumbnail renderer draws a skin's sprite from:
// {"model": "Skins/<path>", "background": "#RRGGBB", "yaw": <degrees>, "pitch": <degrees>}, all fields required;
// yaw is any finite angle, pitch lies in -90..90 (beyond it the view turns upside down).
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace engine::resources {
class Resources;
}

namespace clackway {

class SkinMastersVO;

class SkinContentCheck {
public:
    // One thumbnail descriptor.
    struct Thumbnail {
        // Resource path of the model the sprite shows.
        std::string model;
        engine::Color background = engine::Color::White();
        // Turn of the model about the vertical axis, in degrees.
        float yaw = 0.0f;
        // Tilt of the view above the model, in degrees.
        float pitch = 0.0f;
    };

    // Checks the shipped catalogue (SkinMastersAsset at its resource path) and everything it names.
    static void Run(engine::resources::Resources& resources);
    // Checks a catalogue; catalogueFile is the file named when an entry of it is at fault.
    static void Check(engine::resources::Resources& resources, const SkinMastersVO& masters,
                      std::string_view catalogueFile);
    // The thumbnail descriptor of a skin code, read strictly (ContentError naming the file and the field).
    static Thumbnail ReadThumbnail(engine::resources::Resources& resources, std::string_view code);
};

}  // namespace clackway
