/*
 * Keeps a level with its progress index and rejects a negative one, so index() is never below
 * zero.
 */
#include "game/levels/LevelVO.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"

namespace clackway {

LevelVO::LevelVO(LevelMasterVO master, std::int32_t index) : _master(std::move(master)), _index(index) {
    if (index < 0) throw engine::ArgumentOutOfRangeError("index", fmt::format("{} is negative", index));
}

}  // namespace clackway
