#pragma once
// A headless game with a scene container under the project's and a screen-space canvas, for the overlay
// components: Start() does what the scene's container does (inject, then Initialize).
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/HeadlessGame.h"

namespace clackway::testing {

struct HudFixture {
    explicit HudFixture(const std::string& name) : game(name), scene(&game.project()) {
        engine::GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();
        canvas = &engine::GameObject::Create("Canvas").AddComponent<engine::ui::Canvas>();
    }

    engine::GameObject& Child(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine::GameObject::Create(name, parent ? &parent->transform() : &canvas->transform());
    }

    template <typename T>
    T& Start(T& component) {
        if constexpr (std::is_base_of_v<engine::di::Injectable, T>) component.Inject(scene);
        component.Initialize();
        return component;
    }

    HeadlessGame game;
    engine::di::Container scene;
    engine::ui::Canvas* canvas = nullptr;
};

}  // namespace clackway::testing
