#pragma once
// The loading scene's splash: its colours, the spinning indicator, the wait for the advert and publisher services
// (or a time-out), the fade to the cover image and the opening of the next scene. LoadingSceneController waits for
// the services; LoadingScene, the alternative, waits for the remote-config providers it is told to.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace engine {
class GameObject;
}
namespace engine::di {
class SceneLoading;
}
namespace engine::ui {
class Image;
}

namespace clackway {

// The splash's colour scheme.
enum class SplashColor : std::int32_t { White = 0, Black = 1 };

// Shared behaviour of both loading controllers.
class LoadingSceneBase : public engine::Component {
public:
    // Tuning of the splash, set where the scene is authored.
    struct Variables {
        std::string nextSceneName;  // opened after the splash; empty: stay
        float timeout = 0.0f;       // longest wait for the services in seconds; 0 or less: no limit
        float fadeTime = 0.5f;      // duration of the fade to the cover image
        SplashColor splashColor = SplashColor::White;
    };
    // The splash's objects.
    struct View {
        engine::GameObject* loading = nullptr;
        engine::ui::Image* loadingImage = nullptr;
        engine::ui::Image* coverImage = nullptr;
        engine::ui::Image* backgroundImage = nullptr;
        engine::ui::Image* logoImage = nullptr;
    };

    // Degrees per second the loading indicator turns about the screen's depth axis.
    static constexpr float SPIN_DEGREES_PER_SECOND = -150.0f;
    // The logo's colour on a white splash (50, 184, 231).
    static constexpr engine::Color LOGO_BLUE{50.0f / 255.0f, 184.0f / 255.0f, 231.0f / 255.0f, 1.0f};

    void Setup(Variables variables, View view, engine::di::SceneLoading* sceneLoading);
    const Variables& variables() const { return _variables; }
    const View& view() const { return _view; }
    // True once the wait is over and the fade has begun.
    bool movedOn() const { return _movedOn; }

    void Start() override;
    void Update() override;

protected:
    // Whether the wait may end this frame (the time-out aside).
    virtual bool IsReadyToMoveOn() = 0;
    // Called once when the wait ends, before the fade.
    virtual void OnMovingOn() {}

private:
    void ApplySplashColors();

    Variables _variables;
    View _view;
    engine::di::SceneLoading* _sceneLoading = nullptr;
    float _waitElapsed = 0.0f;
    float _fadeElapsed = 0.0f;
    bool _movedOn = false;
    bool _opened = false;
};

// Waits until the ads-mediation service has called back and the publisher kit reports itself initialised.
class LoadingSceneController final : public LoadingSceneBase {
public:
    // The two readiness checks of the advert and publisher services, wired by the scene builder.
    void SetServiceChecks(std::function<bool()> mediationInitialized, std::function<bool()> kitInitialized);

protected:
    bool IsReadyToMoveOn() override;

private:
    std::function<bool()> _mediationInitialized;
    std::function<bool()> _kitInitialized;
};

// Waits until every listed remote-config provider reports its data fetched, then raises OnLoaded.
class LoadingScene final : public LoadingSceneBase {
public:
    // Which provider kinds to wait for.
    struct LoadingRemoteConfig {
        bool firstProvider = false;
        bool secondProvider = false;
    };
    // A provider type this game knows by its full name: whether it has an instance that fetched its data.
    using ProviderLookup = std::function<std::optional<std::function<bool()>>(const std::string& fullName)>;

    // The full names of the two provider types the switches name.
    static constexpr const char* FIRST_PROVIDER_NAME = "RemoteConfigProvider";
    static constexpr const char* SECOND_PROVIDER_NAME = "RemoteSettingsProvider";
    // The game's own module name, tried first to qualify a provider's name.
    static constexpr const char* GAME_MODULE_NAME = "Clackway";

    void setLoadingRemoteConfig(LoadingRemoteConfig config) { _loadingRemoteConfig = config; }
    // How provider types are found by name; none is known in this game, so by default nothing is found.
    void setProviderLookup(ProviderLookup lookup) { _lookup = std::move(lookup); }

    bool IsLoaded() const { return _isLoaded; }
    engine::rx::Observable<engine::rx::Unit> OnLoaded() const { return _onLoaded.AsObservable(); }

    void Start() override;

protected:
    bool IsReadyToMoveOn() override;
    void OnMovingOn() override;

private:
    LoadingRemoteConfig _loadingRemoteConfig;
    ProviderLookup _lookup;
    std::vector<std::function<bool()>> _providers;
    bool _isLoaded = false;
    engine::rx::Subject<engine::rx::Unit> _onLoaded;
};

}  // namespace clackway
