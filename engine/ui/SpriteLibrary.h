#pragma once
// Sprite pictures made in code (icons painted at start-up, thumbnails read back from the renderer), kept by name
// as 8-bit RGBA so that any UI drawer can upload them. The UI system holds one; images name a sprite to show it.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::ui {

// One picture: RGBA8 with straight alpha, rows bottom to top (v = 0 at the first row, as textures have it).
struct SpriteImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class SpriteLibrary {
public:
    // Adds or replaces the picture; one whose size does not match its pixels (or is empty) throws ArgumentError.
    void Add(std::string name, SpriteImage image);
    // The picture of that name, or null.
    const SpriteImage* Find(std::string_view name) const;
    // Bumped by every Add, so that a drawer uploads only what changed.
    std::uint64_t version() const noexcept { return _version; }
    // Asks for a picture that is not there yet (a drawer met an image naming it), so that whoever makes such
    // pictures can make it next; names already there or already asked for are ignored.
    void Request(std::string_view name);
    // The names asked for since the last call, oldest first; the list is emptied.
    std::vector<std::string> TakeRequests();

    // Every picture with the version at which it was last added.
    template <typename F>
    void ForEach(F&& visit) const {
        for (const auto& [name, entry] : _entries) visit(name, entry.image, entry.version);
    }

private:
    struct Entry {
        SpriteImage image;
        std::uint64_t version = 0;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> _entries;
    std::uint64_t _version = 0;
    std::vector<std::string> _requests;
};

}  // namespace engine::ui
