/*
 * Drives the splash frame by frame through three stages: waiting, fading in the cover, and opening
 * the next scene. The base class owns the timers and the two flags that make each stage change
 * happen once, while the subclasses only decide when the wait may end and what happens then. Setup
 * has to run before Start, which already uses the colours and images.
 */
#include "game/flow/LoadingSceneController.h"

#include <algorithm>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/di/SceneLoading.h"
#include "engine/ui/Image.h"

namespace clackway {

void LoadingSceneBase::Setup(Variables variables, View view, engine::di::SceneLoading* sceneLoading) {
    _variables = std::move(variables);
    _view = view;
    _sceneLoading = sceneLoading;
}

void LoadingSceneBase::Start() {
    ApplySplashColors();
}

void LoadingSceneBase::ApplySplashColors() {
    const bool black = _variables.splashColor == SplashColor::Black;
    const engine::Color logo = black ? engine::Color::White() : LOGO_BLUE;
    if (_view.backgroundImage) _view.backgroundImage->setColor(black ? engine::Color::Black() : engine::Color::White());
    if (_view.logoImage) _view.logoImage->setColor(logo);
    if (_view.loadingImage) _view.loadingImage->setColor(logo);
}

void LoadingSceneBase::Update() {
    if (_view.loading && _view.loading->activeInHierarchy())
        _view.loading->transform().Rotate(glm::vec3(0.0f, 0.0f, 1.0f),
                                          SPIN_DEGREES_PER_SECOND * engine::Time::deltaTime());

    if (!_movedOn) {
        bool timedOut = false;
        // Time is counted only when a limit is set; otherwise readiness alone ends the wait.
        if (_variables.timeout > 0.0f) {
            _waitElapsed += engine::Time::deltaTime();
            timedOut = _waitElapsed >= _variables.timeout;
        }
        if (!timedOut && !IsReadyToMoveOn()) return;
        _movedOn = true;
        if (_view.loading) _view.loading->SetActive(false);
        if (_view.coverImage) _view.coverImage->gameObject().SetActive(true);
        OnMovingOn();
        // Without a next scene the splash stays as it is, with the cover shown but never faded.
        if (_variables.nextSceneName.empty()) return;
    }
    if (_opened || _variables.nextSceneName.empty()) return;

    _fadeElapsed += engine::Time::deltaTime();
    // The guard avoids dividing by a zero fade time, which gives full opacity at once. With a fade
    // of 0.5 s, 0.25 s elapsed gives 0.5.
    const float opacity = _variables.fadeTime > 0.0f ? std::min(_fadeElapsed / _variables.fadeTime, 1.0f) : 1.0f;
    if (_view.coverImage) {
        engine::Color c = _view.coverImage->color();
        c.a = opacity;
        _view.coverImage->setColor(c);
    }
    if (_fadeElapsed < _variables.fadeTime) return;
    // Set before the loader is checked, so a missing loader is logged once and not every frame.
    _opened = true;
    if (!_sceneLoading) {
        engine::Log::Error("The loading scene has no scene loader; staying on the splash");
        return;
    }
    Own(_sceneLoading->LoadSceneAsync(_variables.nextSceneName, engine::LoadSceneMode::Single)
            .Subscribe([](const engine::rx::Unit&) {}));
}

void LoadingSceneController::SetServiceChecks(std::function<bool()> mediationInitialized,
                                              std::function<bool()> kitInitialized) {
    _mediationInitialized = std::move(mediationInitialized);
    _kitInitialized = std::move(kitInitialized);
}

bool LoadingSceneController::IsReadyToMoveOn() {
    // Both checks must be set before either is called, because calling an empty std::function
    // throws. Until then only the time-out can end the wait.
    return _mediationInitialized && _kitInitialized && _mediationInitialized() && _kitInitialized();
}

void LoadingScene::Start() {
    // The base version applies the splash colours, which this override would otherwise skip.
    LoadingSceneBase::Start();
    const auto find = [this](const std::string& name) {
        if (!_lookup) return;
        // Tries the name qualified by the module first, such as "Clackway.RemoteConfigProvider",
        // then the bare name. A provider that is not found is left out and does not hold up the
        // wait.
        std::optional<std::function<bool()>> found = _lookup(std::string(GAME_MODULE_NAME) + "." + name);
        if (!found) found = _lookup(name);
        if (found) _providers.push_back(std::move(*found));
    };
    if (_loadingRemoteConfig.firstProvider) find(FIRST_PROVIDER_NAME);
    if (_loadingRemoteConfig.secondProvider) find(SECOND_PROVIDER_NAME);
}

bool LoadingScene::IsReadyToMoveOn() {
    // An empty list counts as ready, so with no providers the wait ends at the first update.
    return std::all_of(_providers.begin(), _providers.end(),
                       [](const std::function<bool()>& fetched) { return fetched && fetched(); });
}

void LoadingScene::OnMovingOn() {
    // Set before the event is raised, so subscribers already see IsLoaded as true. This also runs
    // after a time-out, so it does not prove that the providers have fetched.
    _isLoaded = true;
    _onLoaded.OnNext(engine::rx::Unit{});
}

}  // namespace clackway
