#pragma once
// Lists of the active-and-enabled components of the kinds that ask to be listed (renderers, cameras, lights,
// particle systems), kept up to date as they are enabled, disabled and destroyed, so that per-frame systems reach
// them without walking every object. Each list runs in the components' creation order, whatever order they were
// enabled in, so walks over it are deterministic. A component leaves its list when it stops being active and
// enabled (at the latest in its destructor), so the lists never hold a freed component.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class ComponentRegistry {
public:
    // Identifies one listed kind (a component type) for the whole run.
    using Kind = std::uint8_t;
    // How many kinds can be listed.
    static constexpr std::size_t MAX_KINDS = 16;

    // The kind of components of type T (assigned on first use).
    template <typename T>
    static Kind KindOf() {
        static const Kind kind = NextKind();
        return kind;
    }

    // Calls fn(T&) for each listed component of type T, in creation order. fn must not enable, disable, add or
    // destroy listed components (the walk would shift under it). Components whose object is being destroyed are
    // still listed until the end of the frame: callers that care ask isDestroyed().
    template <typename T, typename F>
    void ForEach(F&& fn) const {
        for (const Entry& entry : _lists[KindOf<T>()]) fn(static_cast<T&>(*entry.component));
    }
    // How many components of type T are listed.
    template <typename T>
    std::size_t count() const noexcept {
        return _lists[KindOf<T>()].size();
    }

private:
    friend class Component;

    struct Entry {
        // The component's creation number, which orders the list.
        std::uint64_t serial;
        Component* component;
    };

    static Kind NextKind();
    void Add(Kind kind, std::uint64_t serial, Component& component);
    void Remove(Kind kind, std::uint64_t serial);

    std::vector<Entry> _lists[MAX_KINDS];
};

}  // namespace engine
