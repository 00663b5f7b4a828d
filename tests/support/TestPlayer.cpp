/*
 * Assembles a playable player inside a running HeadlessGame and steers it with synthetic drags.
 * The constructor builds the player template, registers installers on a context below the project
 * container, runs injection and initialisation, and finally lays a canvas input over the screen.
 * DragTo then feeds the game's pointer and steps its frames, so the drag reaches the steering
 * input by way of the UI.
 */
#include "tests/support/TestPlayer.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/Goal.h"
#include "game/player/DominoInstaller.h"
#include "game/player/DominoPrefabs.h"
#include "game/player/DominoTemplateSettings.h"
#include "game/player/ObservableCanvasInput.h"
#include "game/player/ObservableFloatingStartPositionInput.h"
#include "game/player/PlayerFacade.h"
#include "game/player/PlayerInstaller.h"
#include "game/player/PlayerPrefab.h"
#include "game/player/PlayerSettingsInstaller.h"
#include "game/player/PlayerTemplateSettings.h"
#include "tests/support/HeadlessGame.h"

namespace clackway::testing {
namespace {

using engine::GameObject;

template <typename T, typename F>
void ForEachIn(GameObject& root, F&& fn) {
    for (T* c : root.GetComponentsInChildren<T>(true)) fn(*c);
}

}  // namespace

// The context refers to the game's project container and the game reference is kept for DragTo, so
// the HeadlessGame must outlive this object.
TestPlayer::TestPlayer(HeadlessGame& game, glm::vec3 start, float headingDegrees, Goal* goal)
    : _game(game), _context(&game.project()) {
    engine::resources::Resources& resources = engine::resources::Resources::Instance();
    GameObject& dominoParent = GameObject::Create("Dominoes");
    GameObject& scaffoldParent = GameObject::Create("Scaffolds");
    // Built before the installers are added, because PlayerInstaller takes the player domino and
    // the injection below walks the finished hierarchy.
    const PlayerPrefab::Parts parts =
        PlayerPrefab::Build(PlayerTemplateSettings::Load(resources), start, headingDegrees);
    GameObject& root = *parts.root;
    _facade = parts.facade;
    _controller = parts.controller;
    _playerDomino = parts.playerDomino;
    _body = parts.body;
    _falling = parts.fallingDetector;
    _overlapping = parts.overlappingDetector;
    _crash = parts.crashDetector;
    _goal = parts.goalDetector;

    const DominoTemplateSettings& shape = DominoTemplateSettings::Load(resources);
    _context.AddInstaller(std::make_unique<DominoInstaller>(&dominoParent.transform(), DominoPrefabs::Piece(shape),
                                                            &scaffoldParent.transform(), DominoPrefabs::Scaffold(shape),
                                                            shape.initialPoolSize));
    _context.AddInstaller(std::make_unique<PlayerInstaller>(_playerDomino));
    _context.AddInstaller(std::make_unique<PlayerSettingsInstaller>());
    // The goal stays the caller's and must live as long as the container. With null there is no
    // Goal binding at all.
    if (goal) _context.AddInstaller([goal](engine::di::Container& c) { c.BindInstance(*goal); });

    // Both lists are gathered from the player root only, so the canvas objects created later take
    // no part in injection. A component that implements both interfaces lands in both lists.
    std::vector<engine::di::Injectable*> injectables;
    ForEachIn<engine::di::Injectable>(root, [&](engine::di::Injectable& i) { injectables.push_back(&i); });
    std::vector<engine::di::IInitializable*> initializables;
    ForEachIn<engine::di::IInitializable>(root, [&](engine::di::IInitializable& i) { initializables.push_back(&i); });
    _context.Run(injectables, initializables);

    // A full-screen element takes the drags.
    GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();
    GameObject& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<engine::ui::Canvas>();
    GameObject& inputObject = GameObject::Create("Input", &canvasObject.transform());
    auto& image = inputObject.AddComponent<engine::ui::Image>();
    image.rectTransform().Stretch();
    _canvasInput = &inputObject.AddComponent<ObservableCanvasInput>();
    // Created last because it needs the canvas input and reads its distance limit from the facade,
    // which has been through Run by now.
    _input = std::make_unique<ObservableFloatingStartPositionInput>(
        *_canvasInput, _facade->settings().maxInputDistanceBetweenStartAndCurrent());
}

TestPlayer::~TestPlayer() {
    _input.reset();
}

// A drag from (100, 100) to (200, 100) in 4 frames moves to x = 125, 150, 175 and 200, and steps 5
// frames in all, since the press gets its own. With frames at 0 only the press happens. Call the
// game's PointerUp to end the drag.
void TestPlayer::DragTo(glm::vec2 from, glm::vec2 to, int frames) {
    _game.PointerDown(from);
    _game.Step();
    for (int i = 1; i <= frames; ++i) {
        _game.PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        _game.Step();
    }
}

}  // namespace clackway::testing
