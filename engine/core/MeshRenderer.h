#pragma once
// Draws the object's MeshFilter mesh with a material while enabled. The material is shared until material() is
// asked for, which gives this renderer its own instance.
#include <cstdint>
#include <memory>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Material.h"

namespace engine {

class MeshFilter;

class MeshRenderer final : public Component {
public:
    MeshRenderer() { ListAs<MeshRenderer>(); }
    explicit MeshRenderer(std::shared_ptr<Material> material) : _material(std::move(material)) {
        ListAs<MeshRenderer>();
    }

    const std::shared_ptr<Material>& sharedMaterial() const noexcept { return _material; }
    void setSharedMaterial(std::shared_ptr<Material> material) {
        _material = std::move(material);
        _ownsInstance = false;
    }
    // This renderer's own material: on first call an instance of the shared one (a default material if none).
    Material& material();
    bool castShadows() const noexcept { return _castShadows; }
    void setCastShadows(bool cast) noexcept { _castShadows = cast; }
    // The world-space box around the mesh (the object's position when there is no mesh).
    Bounds bounds() const;
    // The object's first MeshFilter, or null; found again only after some MeshFilter was made or freed.
    const MeshFilter* filter() const noexcept;

private:
    std::shared_ptr<Material> _material;
    bool _ownsInstance = false;
    bool _castShadows = true;
    // filter()'s last answer and the MeshFilter::generation it was found in (0: never looked).
    mutable const MeshFilter* _filter = nullptr;
    mutable std::uint64_t _filterGeneration = 0;
};

}  // namespace engine
