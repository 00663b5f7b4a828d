#pragma once
// The one object through which the game talks to the player: it owns the trail of placed dominoes, puts the next
// one down when the spacing, the way ahead and the ground allow, turns the detectors' reports into the crash,
// falling, goal and moving states, and topples the trail. PlayerFacade::Settings is the player's tuning record.
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/rx/CompositeSubscription.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/player/DominoList.h"
#include "game/player/DominoSkin.h"

namespace engine {
class Material;
}

namespace clackway {

class CrashDetector;
class Domino;
class DominoPutter;
class FallingDetector;
class GoalDetector;
class ObservableFloatingStartPositionInput;
class OverlappingDetector;
class PlayerController;
class PlayerDomino;

class PlayerFacade : public engine::Component, public engine::di::Injectable, public engine::di::IInitializable {
public:
    // What the player touched in the last frame.
    enum class CrashTarget : std::int32_t {
        None = 0,    // no contact
        Wall = 1,    // something that carries no domino
        Domino = 2,  // a domino other than the newest placed one
    };

    // The player's tuning values (one record per container). A fresh record is all zeros except a turning rate of
    // 180 degrees per second.
    class Settings {
    public:
        Settings() = default;
        Settings(float minMoveSpeed, float maxMoveSpeed, float minSwipeDistance, float maxSwipeDistance,
                 float maxInputDistanceBetweenStartAndCurrent, float maxDegreesDeltaPerSec,
                 float distanceBetweenDominoes)
            : _minMoveSpeed(minMoveSpeed),
              _maxMoveSpeed(maxMoveSpeed),
              _minSwipeDistance(minSwipeDistance),
              _maxSwipeDistance(maxSwipeDistance),
              _maxInputDistanceBetweenStartAndCurrent(maxInputDistanceBetweenStartAndCurrent),
              _maxDegreesDeltaPerSec(maxDegreesDeltaPerSec),
              _distanceBetweenDominoes(distanceBetweenDominoes) {}

        // Speed in units per second at the shortest steering vector that moves the player.
        float minMoveSpeed() const { return _minMoveSpeed; }
        // Top speed; also the reference speed of the turning rate.
        float maxMoveSpeed() const { return _maxMoveSpeed; }
        // Dead zone: steering vectors shorter than this give speed 0.
        float minSwipeDistance() const { return _minSwipeDistance; }
        // Steering length that gives top speed.
        float maxSwipeDistance() const { return _maxSwipeDistance; }
        // Longest steering vector; the floating start point is dragged along beyond it.
        float maxInputDistanceBetweenStartAndCurrent() const { return _maxInputDistanceBetweenStartAndCurrent; }
        // Turning rate in degrees per second at top speed.
        float maxDegreesDeltaPerSec() const { return _maxDegreesDeltaPerSec; }
        // Horizontal spacing between placed dominoes.
        float distanceBetweenDominoes() const { return _distanceBetweenDominoes; }

        // Reads a remotely supplied record: a JSON object whose members are the field names above (with their
        // underscore) and whose values are numbers. Absent, empty or blank text, or an empty object ("{}"), gives none;
        // members left out keep the fresh record's values. Text that does not parse, is not an object, has a member
        // that is not a number or gives a record that breaks a rule of FirstFault is logged as an error and gives none.
        static std::optional<Settings> FromJSON(std::string_view json);

        // A rule the values break: the field's JSON key ("_minSwipeDistance") and what is wrong with it.
        struct Fault {
            std::string_view field;
            std::string detail;
        };
        // The first rule these values break, or nothing: every field finite and not negative, a spacing above 0, and
        // a dead zone no longer than the steering length of top speed. The settings asset and the remote record are
        // both held to it.
        std::optional<Fault> FirstFault() const;

        bool operator==(const Settings&) const = default;

    private:
        // A field with its JSON key.
        struct Member {
            std::string_view key;
            float Settings::*field;
        };
        // Every field, in declaration order.
        static std::span<const Member> Members();

        float _minMoveSpeed = 0.0f;
        float _maxMoveSpeed = 0.0f;
        float _minSwipeDistance = 0.0f;
        float _maxSwipeDistance = 0.0f;
        float _maxInputDistanceBetweenStartAndCurrent = 0.0f;
        float _maxDegreesDeltaPerSec = 180.0f;
        float _distanceBetweenDominoes = 0.0f;
    };

    // The parts of the player template the facade works with (what an editor would wire).
    struct References {
        PlayerController* controller = nullptr;
        FallingDetector* fallingDetector = nullptr;
        OverlappingDetector* overlappingDetector = nullptr;
        DominoPutter* putter = nullptr;
        CrashDetector* crashDetector = nullptr;
        GoalDetector* goalDetector = nullptr;
    };

    PlayerFacade();
    ~PlayerFacade() override;

    void SetReferences(const References& references) { _refs = references; }
    // Takes the settings, the player domino and, when one is bound, the skin factory.
    void Inject(engine::di::Container& container) override;
    // Steps the skin (when there is a factory) and starts the crash and moving-state pipelines.
    void Initialize() override;
    void Update() override;
    void OnDestroy() override;

    // Steering and placement while subscribed: the controller steers; from the first positive speed on (the current
    // one counts) a domino is put down whenever the placement check passes, that frame included. Never emits;
    // disposing it ends both and the speed returns to 0.
    engine::rx::Observable<engine::rx::Unit> ControlAsync(ObservableFloatingStartPositionInput& input);
    // The first domino at once; later ones only beyond the spacing, with the way ahead clear, the body grounded and,
    // in a tight turn, the new piece far enough ahead of the newest one for a chain to tip it.
    void PlaceDominoIfPossible();
    // Puts one domino on whatever lies below the player domino; null (nothing placed) when the cast finds nothing.
    Domino* PlaceDomino();
    // One event per placed domino.
    engine::rx::Observable<Domino*> PlacedDominoAsObservable() const { return _placedDomino.AsObservable(); }
    // Stops every put animation and pokes the oldest domino forward (the newest backward); emits once, no earlier
    // than 1 s later, at the first frame in which every domino sleeps. Completes empty if the facade goes first.
    engine::rx::Observable<engine::rx::Unit> ToppleForwardAllAsync();
    engine::rx::Observable<engine::rx::Unit> ToppleBackAllAsync();
    // Takes the newest domino off the list and returns it to its pool; nothing when the list is empty.
    void TryGoBackward();
    void Show();
    void Hide();
    void ToggleFrontArrow(bool flag);

    PlayerController& controller() const { return *_refs.controller; }
    FallingDetector& fallingDetector() const { return *_refs.fallingDetector; }
    GoalDetector& goalDetector() const { return *_refs.goalDetector; }
    CrashDetector& crashDetector() const { return *_refs.crashDetector; }
    OverlappingDetector& overlappingDetector() const { return *_refs.overlappingDetector; }
    PlayerDomino& playerDomino() const { return *_playerDomino; }
    // The player domino's transform (the facade's own is transform()).
    engine::Transform& dominoTransform() const;
    const Settings& settings() const;

    const engine::rx::ReadOnlyReactiveProperty<bool>& IsAboutToFalling() const;
    bool isAboutToFalling() const;
    glm::vec3 fallingDirection() const;
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsCrashing() const { return _isCrashing.AsReadOnly(); }
    bool isCrashing() const { return _isCrashing.value(); }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsMoving() const { return _isMoving.AsReadOnly(); }
    bool isMoving() const { return _isMoving.value(); }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsInGoal() const;
    bool isInGoal() const;
    const DominoList& dominoList() const { return _dominoList; }
    const std::shared_ptr<engine::Material>& material() const;
    void setMaterial(std::shared_ptr<engine::Material> material);

    CrashTarget crashTarget() const { return _crashTarget; }
    // Stores the target and sets IsCrashing to target != None; a value outside the enumeration throws
    // ArgumentOutOfRangeError("crashTarget").
    void setCrashTarget(CrashTarget target);

private:
    engine::rx::Observable<engine::rx::Unit> ToppleAllAsync(bool forward);
    // Whether a piece put down here would leave the newest one room to tip (a share of the gap a straight
    // neighbour at the spacing leaves); the list is not empty.
    bool LeavesRoomAheadOfNewest() const;

    References _refs;
    const Settings* _settings = nullptr;
    PlayerDomino* _playerDomino = nullptr;
    DominoSkin::Factory* _skinFactory = nullptr;
    engine::rx::ReactiveProperty<bool> _isCrashing{false};
    engine::rx::ReactiveProperty<bool> _isMoving{false};
    DominoList _dominoList;
    engine::rx::Subject<Domino*> _placedDomino;
    CrashTarget _crashTarget = CrashTarget::None;
    // How long the next piece along a toppling trail may stand after its neighbour toppled (ChainRelay).
    float _chainRelaySeconds = 0.15f;
    engine::rx::CompositeSubscription _disposables;
    // Number of live control phases; placement checks run every frame while it is above 0.
    int _placing = 0;
};

}  // namespace clackway
