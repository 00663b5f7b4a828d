#include "tests/support/TestPlayer.h"

#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/Goal.h"
#include "game/levels/Layer.h"
#include "game/player/CrashDetector.h"
#include "game/player/DominoInstaller.h"
#include "game/player/DominoPrefabs.h"
#include "game/player/DominoPutter.h"
#include "game/player/DominoSkin.h"
#include "game/player/DominoSkinContainer.h"
#include "game/player/DominoTemplateSettings.h"
#include "game/player/FallingDetector.h"
#include "game/player/GoalDetector.h"
#include "game/player/ObservableCanvasInput.h"
#include "game/player/ObservableFloatingStartPositionInput.h"
#include "game/player/OverlappingDetector.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerDomino.h"
#include "game/player/PlayerFacade.h"
#include "game/player/PlayerInstaller.h"
#include "game/player/PlayerSettingsInstaller.h"
#include "game/player/PlayerTag.h"
#include "tests/support/HeadlessGame.h"

namespace clackway::testing {
namespace {

using engine::GameObject;
using engine::Transform;

const nlohmann::json& Layout() {
    static const nlohmann::json layout = [] {
        std::ifstream in(engine::resources::Resources::DefaultContentDir() / "player" / "player_template.json");
        return nlohmann::json::parse(in);
    }();
    return layout;
}

glm::vec3 Vec3(const nlohmann::json& v) {
    return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()};
}

GameObject& Child(const char* name, Transform& parent, glm::vec3 localPosition, int layer) {
    GameObject& go = GameObject::Create(name, &parent);
    go.transform().setLocalPosition(localPosition);
    go.setLayer(layer);
    return go;
}

std::vector<Transform*> Points(const char* prefix, Transform& parent, const nlohmann::json& points) {
    std::vector<Transform*> out;
    for (const auto& p : points)
        out.push_back(&Child(prefix, parent, Vec3(p), parent.gameObject().layer()).transform());
    return out;
}

DominoSkinContainer& SkinContainer(Transform& parent, int layer) {
    GameObject& skinObject = Child("Skin", parent, glm::vec3(0.0f), layer);
    GameObject& defaultSkin = Child("DefaultSkin", skinObject.transform(), glm::vec3(0.0f), layer);
    auto& skin = defaultSkin.AddComponent<DominoSkin>();
    return skinObject.AddComponent<DominoSkinContainer>(skin);
}

template <typename T, typename F>
void ForEachIn(GameObject& root, F&& fn) {
    for (T* c : root.GetComponentsInChildren<T>(true)) fn(*c);
}

}  // namespace

TestPlayer::TestPlayer(HeadlessGame& game, glm::vec3 start, float headingDegrees, Goal* goal)
    : _game(game), _context(&game.project()) {
    const nlohmann::json& layout = Layout();
    GameObject& dominoParent = GameObject::Create("Dominoes");
    GameObject& scaffoldParent = GameObject::Create("Scaffolds");

    GameObject& root = GameObject::Create("Player");
    root.setLayer(Layer::Player);
    root.AddComponent<PlayerTag>();
    _facade = &root.AddComponent<PlayerFacade>();
    auto& putter = root.AddComponent<DominoPutter>();

    // The body carries the heading and the player domino, so the domino's local rotation is the heading.
    GameObject& bodyObject = Child("PlayerDomino", root.transform(), start, Layer::Player);
    bodyObject.transform().setLocalRotation(engine::math::Euler(0.0f, headingDegrees, 0.0f));
    const auto& bodyLayout = layout.at("body");
    _body = &bodyObject.AddComponent<engine::physics::CharacterController>();
    _body->setRadius(bodyLayout.at("radius").get<float>());
    _body->setHeight(bodyLayout.at("height").get<float>());
    _body->setSkinWidth(bodyLayout.at("skinWidth").get<float>());
    _body->setCenter({0.0f, _body->height() * 0.5f, 0.0f});
    _body->setGravity({0.0f, bodyLayout.at("gravity").get<float>(), 0.0f});
    _controller = &bodyObject.AddComponent<PlayerController>();
    _controller->setCharacterController(_body);
    // Only its size is read (the footprint of the placement cast): it takes no part in the simulation.
    auto& footprint = bodyObject.AddComponent<engine::physics::BoxCollider>();
    footprint.setSize(Vec3(layout.at("piece").at("size")));
    footprint.setEnabled(false);
    _playerDomino = &bodyObject.AddComponent<PlayerDomino>();
    const float centerHeight = layout.at("piece").at("centerHeight").get<float>();
    PlayerDomino::References dominoRefs;
    dominoRefs.boxCollider = &footprint;
    dominoRefs.skinContainer = &SkinContainer(bodyObject.transform(), Layer::Player);
    dominoRefs.center = &Child("Center", bodyObject.transform(), {0.0f, centerHeight, 0.0f}, Layer::Player).transform();
    _playerDomino->SetReferences(dominoRefs);

    GameObject& fallingObject = Child("FallingDetector", bodyObject.transform(), glm::vec3(0.0f), Layer::Player);
    _falling = &fallingObject.AddComponent<FallingDetector>();
    _falling->setMaxDistance(layout.at("fallingDetector").at("maxDistance").get<float>());
    _falling->setRaycastPoints(
        Points("FallPoint", fallingObject.transform(), layout.at("fallingDetector").at("points")));

    GameObject& overlapObject = Child("OverlappingDetector", bodyObject.transform(), glm::vec3(0.0f), Layer::Player);
    _overlapping = &overlapObject.AddComponent<OverlappingDetector>();
    _overlapping->setCheckDistance(layout.at("overlappingDetector").at("checkDistance").get<float>());
    _overlapping->setCheckTransforms(
        Points("CheckPoint", overlapObject.transform(), layout.at("overlappingDetector").at("points")));

    // The contact volume is on the default layer: the player layer's own contacts are dropped by the detector.
    GameObject& crashObject = Child("CrashDetector", bodyObject.transform(), glm::vec3(0.0f), Layer::Default);
    auto& crashBox = crashObject.AddComponent<engine::physics::BoxCollider>();
    crashBox.setIsTrigger(true);
    crashBox.setCenter(Vec3(layout.at("crashDetector").at("center")));
    crashBox.setSize(Vec3(layout.at("crashDetector").at("size")));
    _crash = &crashObject.AddComponent<CrashDetector>();
    _crash->setCollider(&crashBox);

    GameObject& goalObject = Child("GoalDetector", bodyObject.transform(), glm::vec3(0.0f), Layer::Player);
    _goal = &goalObject.AddComponent<GoalDetector>();
    _goal->setPoints(Points("GoalPoint", goalObject.transform(), layout.at("goalDetector").at("points")));

    PlayerFacade::References refs;
    refs.controller = _controller;
    refs.fallingDetector = _falling;
    refs.overlappingDetector = _overlapping;
    refs.putter = &putter;
    refs.crashDetector = _crash;
    refs.goalDetector = _goal;
    _facade->SetReferences(refs);

    const DominoTemplateSettings& shape = DominoTemplateSettings::Load(engine::resources::Resources::Instance());
    _context.AddInstaller(std::make_unique<DominoInstaller>(&dominoParent.transform(), DominoPrefabs::Piece(shape),
                                                            &scaffoldParent.transform(), DominoPrefabs::Scaffold(shape),
                                                            shape.initialPoolSize));
    _context.AddInstaller(std::make_unique<PlayerInstaller>(_playerDomino));
    _context.AddInstaller(std::make_unique<PlayerSettingsInstaller>());
    if (goal) _context.AddInstaller([goal](engine::di::Container& c) { c.BindInstance(*goal); });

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
    _input = std::make_unique<ObservableFloatingStartPositionInput>(
        *_canvasInput, _facade->settings().maxInputDistanceBetweenStartAndCurrent());
}

TestPlayer::~TestPlayer() { _input.reset(); }

void TestPlayer::DragTo(glm::vec2 from, glm::vec2 to, int frames) {
    _game.PointerDown(from);
    _game.Step();
    for (int i = 1; i <= frames; ++i) {
        _game.PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        _game.Step();
    }
}

}  // namespace clackway::testing
