#pragma once
// The game's icons, painted in code at start-up into the UI system's sprite library (no picture files): coins,
// keys, chests, the tutorial hand, arrows, the advert's video mark, the loading spinner, the splash logo and the
// falling domino tile.
// Layouts name them as sprites. Icons drawn in one colour are white, so the layout's colour tints them; the coin
// and the chests carry their own colours and are shown with white.
#include <string_view>

namespace engine::ui {
class SpriteLibrary;
}

namespace clackway {

struct GameIcons {
    static constexpr std::string_view COIN = "Icons/Coin";
    static constexpr std::string_view KEY = "Icons/Key";
    static constexpr std::string_view CHEST_CLOSED = "Icons/ChestClosed";
    static constexpr std::string_view CHEST_OPEN = "Icons/ChestOpen";
    static constexpr std::string_view HAND = "Icons/Hand";
    static constexpr std::string_view ARROW_LEFT = "Icons/ArrowLeft";
    static constexpr std::string_view ARROW_RIGHT = "Icons/ArrowRight";
    static constexpr std::string_view BACK = "Icons/Back";
    static constexpr std::string_view VIDEO = "Icons/Video";
    static constexpr std::string_view SPINNER = "Icons/Spinner";
    static constexpr std::string_view LOGO = "Icons/Logo";
    static constexpr std::string_view DOMINO = "Icons/Domino";
    // An upright tile, twice as tall as wide, white with grey pips: tinted, it takes the skin's colour.
    static constexpr std::string_view DOMINO_TILE = "Icons/DominoTile";
    static constexpr std::string_view CLOSE = "Icons/Close";
    // A plain white disc, for round buttons.
    static constexpr std::string_view DISC = "Icons/Disc";
    static constexpr std::string_view VIBRATION_ON = "Icons/VibrationOn";
    static constexpr std::string_view VIBRATION_OFF = "Icons/VibrationOff";

    // Paints every icon into the library (a few milliseconds).
    static void PaintInto(engine::ui::SpriteLibrary& library);
};

}  // namespace clackway
