#pragma once
// The engine's object layers by name and number, so game code never spells a layer index.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace clackway {

class Layer {
public:
    constexpr std::string_view name() const { return _name; }
    constexpr std::int32_t index() const { return _index; }
    // The layer's bit in a layer mask.
    constexpr std::uint32_t mask() const { return 1u << static_cast<std::uint32_t>(_index); }

    std::string ToString() const { return std::string(_name); }
    explicit operator std::string() const { return ToString(); }
    constexpr operator std::int32_t() const { return _index; }

    // The table entry for index: ArgumentOutOfRangeError ("index") outside 0..31,
    // InvalidOperationError for a number without an entry.
    static Layer FromIndex(std::int32_t index);

    friend constexpr bool operator==(const Layer&, const Layer&) = default;

    static const Layer Default;
    static const Layer TransparentFX;
    static const Layer IgnoreRaycast;
    static const Layer Water;
    static const Layer UI;
    static const Layer PostProcessing;
    static const Layer Player;
    static const Layer Domino;
    static const Layer Line;
    static const Layer DominoScaffold;
    static const Layer Bumper;
    static const Layer Background;
    static const Layer SRDebugger;

    // Every entry in table order.
    static const std::array<Layer, 13> all;

private:
    // Only the table makes layers, so every index lies in 0..31 and mask() never shifts past the word.
    constexpr Layer(std::string_view name, std::int32_t index) : _name(name), _index(index) {}

    std::string_view _name;
    std::int32_t _index;
};

inline constexpr Layer Layer::Default{"Default", 0};
inline constexpr Layer Layer::TransparentFX{"TransparentFX", 1};
inline constexpr Layer Layer::IgnoreRaycast{"Ignore Raycast", 2};
inline constexpr Layer Layer::Water{"Water", 4};
inline constexpr Layer Layer::UI{"UI", 5};
inline constexpr Layer Layer::PostProcessing{"PostProcessing", 8};
inline constexpr Layer Layer::Player{"Player", 20};
inline constexpr Layer Layer::Domino{"Domino", 21};
inline constexpr Layer Layer::Line{"Line", 22};
inline constexpr Layer Layer::DominoScaffold{"DominoScaffold", 23};
inline constexpr Layer Layer::Bumper{"Bumper", 25};
inline constexpr Layer Layer::Background{"Background", 30};
inline constexpr Layer Layer::SRDebugger{"SRDebugger", 31};

inline constexpr std::array<Layer, 13> Layer::all{Default,        TransparentFX, IgnoreRaycast, Water, UI,
                                                  PostProcessing, Player,        Domino,        Line,  DominoScaffold,
                                                  Bumper,         Background,    SRDebugger};

}  // namespace clackway
