#pragma once
// The reference and fallback theme: its stage material marks which stage surfaces a theme recolours, its
// background stands in when a theme has none. Its own type so a container can hold it beside the level's theme.
#include "game/levels/LevelThemeMasterVO.h"

namespace clackway {

class DefaultLevelThemeMasterVO : public LevelThemeMasterVO {
public:
    using LevelThemeMasterVO::LevelThemeMasterVO;
    DefaultLevelThemeMasterVO() = default;
    explicit DefaultLevelThemeMasterVO(const LevelThemeMasterVO& theme) : LevelThemeMasterVO(theme) {}
};

}  // namespace clackway
