#pragma once
// The look of a piece (or of the player domino): a built-in default skin and, for skins other than the default,
// one instantiated custom model that replaces it. Holds the material that both are drawn with.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {
class Material;
}

namespace clackway {

class DominoSkin;

class DominoSkinContainer : public engine::Component {
public:
    DominoSkinContainer() = default;
    explicit DominoSkinContainer(DominoSkin& defaultSkin) : _defaultSkin(&defaultSkin) {}

    void setDefaultSkin(DominoSkin* skin) { _defaultSkin = skin; }
    DominoSkin* defaultSkin() const { return _defaultSkin; }
    // The custom model shown instead of the default skin, or null.
    DominoSkin* skin() const { return _skin.get(); }

    // Hides the default skin, destroys a previous custom model and shows this one under the container.
    void Change(DominoSkin& skin);
    // Activates the custom model if there is one, else the default skin; Hide deactivates it.
    void Show();
    void Hide();
    const std::shared_ptr<engine::Material>& material() const { return _material; }
    // Sets the material on the default skin and stores it for the next Change (a shown custom model keeps its own).
    void setMaterial(std::shared_ptr<engine::Material> material);
    // Back to the default skin: the custom model is destroyed and the stored material cleared.
    void Dispose();

private:
    DominoSkin* _defaultSkin = nullptr;
    std::shared_ptr<engine::Material> _material;
    engine::Weak<DominoSkin> _skin;
};

}  // namespace clackway
