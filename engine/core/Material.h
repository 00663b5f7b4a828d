#pragma once
// How a mesh is drawn: a shader by id, a main colour and texture, named float and colour properties.
#include <map>
#include <string>

#include "engine/core/Color.h"

namespace engine {

class Material {
public:
    Material() = default;
    Material(std::string name, std::string shaderId, Color color = Color::White())
        : _name(std::move(name)), _shaderId(std::move(shaderId)), _color(color) {}

    const std::string& name() const noexcept { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    const std::string& shaderId() const noexcept { return _shaderId; }
    void setShaderId(std::string id) { _shaderId = std::move(id); }
    Color color() const noexcept { return _color; }
    void setColor(Color color) noexcept { _color = color; }
    // Resource path of the main texture ("" for none).
    const std::string& mainTexture() const noexcept { return _mainTexture; }
    void setMainTexture(std::string path) { _mainTexture = std::move(path); }

    void SetFloat(const std::string& property, float value) { _floats[property] = value; }
    // The property's value, or fallback when unset.
    float GetFloat(const std::string& property, float fallback = 0.0f) const;
    bool HasFloat(const std::string& property) const { return _floats.count(property) != 0; }
    void SetColor(const std::string& property, Color value) { _colors[property] = value; }
    Color GetColor(const std::string& property, Color fallback = Color::White()) const;

    // A copy named "<name> (Instance)", to change without touching the shared original.
    Material Instantiate() const;

private:
    std::string _name;
    std::string _shaderId;
    Color _color = Color::White();
    std::string _mainTexture;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, Color, std::less<>> _colors;
};

}  // namespace engine
