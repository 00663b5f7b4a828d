/*
 * Stores checked pictures by name, each stamped from one counter shared by the whole library, next
 * to a queue of names that were looked for and not found.
 */
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <utility>

#include "engine/core/Errors.h"

namespace engine::ui {

void SpriteLibrary::Add(std::string name, SpriteImage image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        throw ArgumentError("image", "expected width × height × 4 bytes of a non-empty picture");
    Entry& entry = _entries[std::move(name)];
    entry.image = std::move(image);
    // Replacing a picture also gives it a new, higher stamp, so versions are unique across names.
    entry.version = ++_version;
}

void SpriteLibrary::Request(std::string_view name) {
    // A name already handed out by TakeRequests but not yet added can be queued again.
    if (Find(name) || std::find(_requests.begin(), _requests.end(), name) != _requests.end()) return;
    _requests.emplace_back(name);
}

std::vector<std::string> SpriteLibrary::TakeRequests() {
    return std::exchange(_requests, {});
}

const SpriteImage* SpriteLibrary::Find(std::string_view name) const {
    const auto it = _entries.find(name);
    return it == _entries.end() ? nullptr : &it->second.image;
}

}  // namespace engine::ui
