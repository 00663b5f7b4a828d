#pragma once
// A container with a two-model skin ("Duo": models "A1", "A2" registered in its own DominoSkinModels) and a
// maker of level pieces with skin containers, for the skin tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/resources/Resources.h"
#include "game/player/DominoSkin.h"
#include "game/player/DominoSkinContainer.h"
#include "game/player/DominoSkinModels.h"
#include "game/progression/SkinMastersVO.h"

namespace clackway::testing {

class SkinFixture : public ::testing::Test {
protected:
    SkinFixture() {
        auto models = std::make_unique<DominoSkinModels>(resources);
        for (const char* name : {"A1", "A2"})
            models->Register(std::string("Skins/") + name,
                             DominoSkinModels::MakeModel(name, glm::vec3(1.0f), engine::Color::White()));
        di.Bind<DominoSkinModels>().FromInstance(std::move(models));
        di.BindInstance(masters);
    }

    // A level piece with its skin container.
    DominoSkinContainer& Piece(engine::Transform& parent, const char* name) {
        engine::GameObject& piece = engine::GameObject::Create(name, &parent);
        engine::GameObject& defaultObject = engine::GameObject::Create("DefaultSkin", &piece.transform());
        auto& defaultSkin = defaultObject.AddComponent<DominoSkin>();
        return piece.AddComponent<DominoSkinContainer>(defaultSkin);
    }

    engine::Engine engine;
    engine::resources::Resources resources{engine::resources::Resources::DefaultContentDir()};
    SkinMastersVO masters{{SkinMasterVO("Duo", "Skins/A1", {"Skins/A1", "Skins/A2"})}, {}, {}};
    engine::di::Container di;
};

}  // namespace clackway::testing
