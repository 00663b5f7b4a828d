#pragma once
// One visual theme: the materials for the stage, the player domino, the stage's own dominoes and the
// background (each may be empty, meaning "keep the default"), and the path line's colour.
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Material.h"

namespace clackway {

class LevelThemeMasterVO {
public:
    static constexpr engine::Color DEFAULT_LINE_COLOR{0.5f, 0.5f, 0.5f, 0.390625f};

    // A fresh record: no materials, the default line colour.
    LevelThemeMasterVO() = default;
    LevelThemeMasterVO(std::shared_ptr<engine::Material> stage, std::shared_ptr<engine::Material> playerDomino,
                       std::shared_ptr<engine::Material> environmentsDomino,
                       std::shared_ptr<engine::Material> background, engine::Color lineColor = DEFAULT_LINE_COLOR)
        : _stage(std::move(stage)),
          _playerDomino(std::move(playerDomino)),
          _environmentsDomino(std::move(environmentsDomino)),
          _background(std::move(background)),
          _lineColor(lineColor) {}

    // Replaces the default stage material on the stage; null for none.
    const std::shared_ptr<engine::Material>& stage() const { return _stage; }
    // The player domino's material; null for none.
    const std::shared_ptr<engine::Material>& playerDomino() const { return _playerDomino; }
    // The stage's own dominoes' material; null for none.
    const std::shared_ptr<engine::Material>& environmentsDomino() const { return _environmentsDomino; }
    // The background plane's material; null for none.
    const std::shared_ptr<engine::Material>& background() const { return _background; }
    engine::Color lineColor() const { return _lineColor; }

private:
    std::shared_ptr<engine::Material> _stage;
    std::shared_ptr<engine::Material> _playerDomino;
    std::shared_ptr<engine::Material> _environmentsDomino;
    std::shared_ptr<engine::Material> _background;
    engine::Color _lineColor = DEFAULT_LINE_COLOR;
};

}  // namespace clackway
