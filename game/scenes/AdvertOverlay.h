#pragma once
// The simulated advert's screen as authored: a canvas above every scene with the card, its title, caption,
// countdown (with its ring) and close button, wired in code from content/scenes/advert.json. It lives under the
// application's own object, so it outlasts every scene.
#include <string_view>

namespace engine {
class Transform;
}

namespace clackway {

class AdvertCard;

// The content file of the card's layout and wording.
inline constexpr std::string_view ADVERT_OVERLAY_LAYOUT = "scenes/advert";

// Builds the overlay under parent; a missing or malformed layout field throws ContentError naming it.
AdvertCard& BuildAdvertOverlay(engine::Transform& parent);

}  // namespace clackway
