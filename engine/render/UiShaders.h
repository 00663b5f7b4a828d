#pragma once
// The UI's one shader program: the vertex layout of UiVertex, and a fragment stage that colours each triangle by
// its UiShade (solid, sprite, distance-field glyph, antialiased disc or ring).
namespace engine::render::ui_shaders {

// Attribute locations: 0 position (pixels), 1 uv, 2 colour (normalized bytes), 3 shade and param.
extern const char* const VERTEX;
// Samplers: uAtlas (unit 0, the font's field), uSprite (unit 1).
extern const char* const FRAGMENT;

}  // namespace engine::render::ui_shaders
