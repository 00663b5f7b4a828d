/*
 * Builds skin values, filling in the model list where none is given, and holds the one shared
 * default skin.
 */
#include "game/progression/SkinMasterVO.h"

#include <utility>

namespace clackway {

SkinMasterVO::SkinMasterVO(std::string code, std::string previewResourcesPath,
                           std::vector<std::string> skinResourcesPaths, std::vector<engine::Color> particleColors)
    : _code(std::move(code)),
      _previewResourcesPath(std::move(previewResourcesPath)),
      _skinResourcesPaths(std::move(skinResourcesPaths)),
      _particleColors(std::move(particleColors)) {
    // Reads the member, since the parameter has already been moved from.
    if (_skinResourcesPaths.empty()) _skinResourcesPaths.push_back(_previewResourcesPath);
}

const SkinMasterVO& SkinMasterVO::Default() {
    // Built on the first call; its preview path "Skins/Default" also becomes its only model.
    static const SkinMasterVO skin(std::string(DefaultSkinCode), std::string(ModelPath) + std::string(DefaultSkinCode));
    return skin;
}

}  // namespace clackway
