#pragma once
// Fired when a level fails; carries the level number and the reason's name as text.
#include <cstdint>
#include <string>

namespace clackway {

class LevelFailedSignal {
public:
    enum class Reason : std::int32_t { None = 0, DroppedDown = 1, HitWall = 2, HitDomino = 3, Clear = 4 };

    LevelFailedSignal(std::int32_t level, Reason reason) : _level(level), _reason(ReasonName(reason)) {}

    std::int32_t level() const { return _level; }
    const std::string& reason() const { return _reason; }

    static std::string ReasonName(Reason reason);

private:
    std::int32_t _level;
    std::string _reason;
};

}  // namespace clackway
