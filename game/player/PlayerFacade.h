#pragma once
// The steered player domino. For now this holds only its tuning record, PlayerFacade::Settings.
#include <optional>
#include <string_view>

namespace clackway {

class PlayerFacade {
public:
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
        // members left out keep the fresh record's values. Text that does not parse, is not an object or has a member
        // that is not a number is logged as an error and gives none.
        static std::optional<Settings> FromJSON(std::string_view json);

        bool operator==(const Settings&) const = default;

    private:
        float _minMoveSpeed = 0.0f;
        float _maxMoveSpeed = 0.0f;
        float _minSwipeDistance = 0.0f;
        float _maxSwipeDistance = 0.0f;
        float _maxInputDistanceBetweenStartAndCurrent = 0.0f;
        float _maxDegreesDeltaPerSec = 180.0f;
        float _distanceBetweenDominoes = 0.0f;
    };
};

}  // namespace clackway
