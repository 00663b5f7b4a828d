#pragma once
// The authored themes: the default theme and the list that levels cycle through. Loaded from "<path>.json"
// under content/.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/DefaultLevelThemeMasterVO.h"
#include "game/levels/LevelThemeMasterVO.h"

namespace engine::resources {
class Resources;
}

namespace clackway {

// The read-only theme list the project container binds and LevelThemeInstaller picks from.
using LevelThemeMasterVOList = std::vector<LevelThemeMasterVO>;

class LevelThemeMastersAsset {
public:
    LevelThemeMastersAsset(DefaultLevelThemeMasterVO defaultTheme, LevelThemeMasterVOList themes)
        : _defaultTheme(std::move(defaultTheme)), _themes(std::move(themes)) {}

    const DefaultLevelThemeMasterVO& defaultTheme() const { return _defaultTheme; }
    const LevelThemeMasterVOList& themes() const { return _themes; }

    // {"defaultTheme": THEME, "themes": [THEME, ...]} (at least one theme), where THEME is
    // {"stage": MATERIAL, "playerDomino": ..., "environmentsDomino": ..., "background": ..., "lineColor": [r, g, b,
    // a]}, each material absent or null for none, else {"name": "...", "shader": "...", "color": [r, g, b, a],
    // "mainTexture": "..."}. Throws ContentError naming the file and field.
    static LevelThemeMastersAsset FromJson(const nlohmann::json& json, const std::string& file);
    static const LevelThemeMastersAsset& Load(engine::resources::Resources& resources,
                                              std::string_view path = DEFAULT_PATH);

    static constexpr std::string_view DEFAULT_PATH = "themes/LevelThemeMasters";

private:
    DefaultLevelThemeMasterVO _defaultTheme;
    LevelThemeMasterVOList _themes;
};

}  // namespace clackway
