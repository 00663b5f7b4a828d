#include "engine/core/ComponentRegistry.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace engine {

ComponentRegistry::Kind ComponentRegistry::NextKind() {
    static std::atomic<unsigned> next{0};
    const unsigned kind = next.fetch_add(1);
    if (kind >= MAX_KINDS) {
        // A programming error, met on the first run of any build that lists a kind too many.
        throw std::logic_error("ComponentRegistry: more listed component kinds than MAX_KINDS");
    }
    return static_cast<Kind>(kind);
}

void ComponentRegistry::Add(Kind kind, std::uint64_t serial, Component& component) {
    std::vector<Entry>& list = _lists[kind];
    // Components are mostly enabled in creation order, so this is usually an append.
    const auto at = std::upper_bound(list.begin(), list.end(), serial,
                                     [](std::uint64_t s, const Entry& e) { return s < e.serial; });
    list.insert(at, Entry{serial, &component});
}

void ComponentRegistry::Remove(Kind kind, std::uint64_t serial) {
    std::vector<Entry>& list = _lists[kind];
    const auto at = std::lower_bound(list.begin(), list.end(), serial,
                                     [](const Entry& e, std::uint64_t s) { return e.serial < s; });
    if (at != list.end() && at->serial == serial) list.erase(at);
}

}  // namespace engine
