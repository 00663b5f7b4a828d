/*
 * Defines a closed set of tags as compile-time constants that compare by name and convert to
 * std::string where an engine call wants one. The constructor is private, so other code can only
 * pick or copy an existing tag, and the array lists them all for iteration.
 */
#pragma once
// The engine's object tags by name, so game code never spells a tag.
#include <array>
#include <string>
#include <string_view>

namespace clackway {

class Tag {
public:
    constexpr std::string_view name() const { return _name; }

    std::string ToString() const { return std::string(_name); }
    // Implicit on purpose of use: it lets a tag go straight into a call such as setTag(Tag::Coin).
    operator std::string() const { return ToString(); }

    friend constexpr bool operator==(const Tag&, const Tag&) = default;

    static const Tag Line;
    static const Tag MovableController;
    static const Tag Domino;
    static const Tag Bumper;
    static const Tag Coin;
    static const Tag Key;

    // Every entry in table order, the engine's built-in tags first.
    static const std::array<Tag, 13> all;

private:
    explicit constexpr Tag(std::string_view name) : _name(name) {}

    // These built-in tags are private, so outside code reaches them only through the array.
    static const Tag Untagged;
    static const Tag Respawn;
    static const Tag Finish;
    static const Tag EditorOnly;
    static const Tag MainCamera;
    static const Tag Player;
    static const Tag GameController;

    // Does not own its text; the string literals below last for the whole program.
    std::string_view _name;
};

// Defined outside the class because Tag is still incomplete inside its own body.
inline constexpr Tag Tag::Untagged{"Untagged"};
inline constexpr Tag Tag::Respawn{"Respawn"};
inline constexpr Tag Tag::Finish{"Finish"};
inline constexpr Tag Tag::EditorOnly{"EditorOnly"};
inline constexpr Tag Tag::MainCamera{"MainCamera"};
inline constexpr Tag Tag::Player{"Player"};
inline constexpr Tag Tag::GameController{"GameController"};
inline constexpr Tag Tag::Line{"Line"};
inline constexpr Tag Tag::MovableController{"MovableController"};
inline constexpr Tag Tag::Domino{"Domino"};
inline constexpr Tag Tag::Bumper{"Bumper"};
inline constexpr Tag Tag::Coin{"Coin"};
inline constexpr Tag Tag::Key{"Key"};

// Must follow the entries it copies. A new tag needs a place here and a larger size in both
// declarations.
inline constexpr std::array<Tag, 13> Tag::all{Untagged, Respawn,        Finish, EditorOnly,        MainCamera,
                                              Player,   GameController, Line,   MovableController, Domino,
                                              Bumper,   Coin,           Key};

}  // namespace clackway
