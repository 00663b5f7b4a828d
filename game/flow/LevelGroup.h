#pragma once
// The group of the level's own overlay pieces, hidden at the end of the goal sequence.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace clackway {

class LevelGroup final : public engine::Component {
public:
    void Show() { gameObject().SetActive(true); }
    void Hide() { gameObject().SetActive(false); }
};

}  // namespace clackway
