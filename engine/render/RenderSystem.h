#pragma once
// Draws the 3D world: an EngineSystem whose OnRender draws every camera of the loaded scenes in depth order into the
// current context's default framebuffer, then the overlays. Meshes upload once per engine::Mesh (and again when the
// mesh's contents change); objects sharing mesh, material and layer draw as one instanced batch, only where a camera
// sees them, with a mesh's low-detail stand-in where its detail would be under a pixel and without the back faces of
// one-sided meshes; one directional light with a soft shadow map, kept while nothing it shows moves (and drawn every
// other frame while only its casters move); lighting in linear space, encoded to sRGB at the end; multisampled as the
// context says. Colours of materials, vertices, particles and camera backgrounds are display (sRGB) colours.
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
}

namespace engine::render {

class GlContext;
class IOverlayDrawer;

class RenderSystem final : public EngineSystem {
public:
    // What the last frame drew, for tests and benchmarks.
    struct FrameStats {
        int cameras = 0;
        // Instanced draws of meshes over all cameras (the shadow pass not included).
        int meshDrawCalls = 0;
        // Mesh instances drawn over all cameras.
        int meshInstances = 0;
        // Of those, the ones drawn from their mesh's welded corners (flat-faced meshes in batches of many).
        int weldedInstances = 0;
        int shadowDrawCalls = 0;
        // True when the shadow map was kept from an earlier frame: nothing it shows had changed, or casters moved
        // under a still light and it was drawn the frame before (then shadowMapLagging is also true).
        bool shadowMapReused = false;
        bool shadowMapLagging = false;
        int particles = 0;
    };

    // Adds the renderer to the engine (once: a second call answers the first one). The context must outlive the
    // engine's systems and be current when frames are drawn.
    static RenderSystem& Install(Engine& engine, GlContext& context);
    // Use Install; public for the engine's system list.
    RenderSystem(Engine& engine, GlContext& context);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Draws after the 3D frame, in the order added; the drawer must be removed (or outlive the renderer).
    void AddOverlay(IOverlayDrawer& drawer);
    void RemoveOverlay(IOverlayDrawer& drawer);

    // The last drawn frame as RGBA8, rows top to bottom (empty before the first frame), and as a PNG file.
    std::vector<std::uint8_t> ReadPixels() const;
    // The last drawn frame's size in pixels.
    glm::ivec2 frameSize() const noexcept;
    // Writes rgba (rows top to bottom) as a PNG. A non-positive size or a span of another length throws
    // ArgumentError; a file that cannot be written throws std::runtime_error.
    static void WritePng(const std::filesystem::path& path, glm::ivec2 size, std::span<const std::uint8_t> rgba);

    // The light every lit surface gets from all around (a display colour).
    Color ambientColor() const noexcept;
    void setAmbientColor(Color color) noexcept;
    // How far in front of the main camera shadows are drawn, in metres; not positive throws
    // ArgumentOutOfRangeError("distance").
    float shadowDistance() const noexcept;
    void setShadowDistance(float distance);

    const FrameStats& lastFrameStats() const noexcept;
    // GPU meshes held (one per live engine::Mesh drawn).
    std::size_t cachedMeshCount() const noexcept;

    void OnRender() override;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::render
