#pragma once
// One skin of the catalogue: its code, the preview model, the models placed dominoes cycle through and the
// colours of its particle effects. Immutable.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace clackway {

class SkinMasterVO {
public:
    static constexpr std::string_view DefaultSkinCode = "Default";
    static constexpr std::string_view ModelPath = "Skins/";
    static constexpr std::string_view ThumbnailPath = "SkinThumbnails/";

    // An empty skinResourcesPaths becomes the one-element list of the preview path; an empty particleColors
    // means the skin has none.
    SkinMasterVO(std::string code, std::string previewResourcesPath, std::vector<std::string> skinResourcesPaths = {},
                 std::vector<engine::Color> particleColors = {});

    // The built-in skin every player owns from the first start.
    static const SkinMasterVO& Default();

    // The coin price of the next coin skin after count purchases: 500, 1000, 1500, ...
    static std::int32_t CalcRouletteCost(std::int32_t count) { return 500 * count + 500; }

    const std::string& code() const { return _code; }
    const std::string& previewResourcesPath() const { return _previewResourcesPath; }
    const std::vector<std::string>& skinResourcesPaths() const { return _skinResourcesPaths; }
    const std::vector<engine::Color>& particleColors() const { return _particleColors; }
    // The resource path of the skin's thumbnail sprite.
    std::string thumbnailPath() const { return std::string(ThumbnailPath) + _code; }

private:
    std::string _code;
    std::string _previewResourcesPath;
    std::vector<std::string> _skinResourcesPaths;
    std::vector<engine::Color> _particleColors;
};

}  // namespace clackway
