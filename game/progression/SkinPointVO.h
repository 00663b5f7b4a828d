#pragma once
// A snapshot of the skin-point gauge for the level-cleared scene: the target skin, the points that fill the
// gauge, the points gathered before this level, the target's thumbnail and the target after this one.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "game/progression/SkinMasterVO.h"

namespace clackway {

class SkinPointVO {
public:
    SkinPointVO(SkinMasterVO skinMaster, std::int32_t required, std::int32_t current, std::string thumbnailPath,
                std::optional<std::string> nextSkinCode)
        : _skinMaster(std::move(skinMaster)),
          _required(required),
          _current(current),
          _thumbnailPath(std::move(thumbnailPath)),
          _nextSkinCode(std::move(nextSkinCode)) {}

    const SkinMasterVO& skinMaster() const { return _skinMaster; }
    std::int32_t required() const { return _required; }
    std::int32_t current() const { return _current; }
    const std::string& thumbnailPath() const { return _thumbnailPath; }
    // Absent when no reward skin follows this one.
    const std::optional<std::string>& nextSkinCode() const { return _nextSkinCode; }

private:
    SkinMasterVO _skinMaster;
    std::int32_t _required;
    std::int32_t _current;
    std::string _thumbnailPath;
    std::optional<std::string> _nextSkinCode;
};

}  // namespace clackway
