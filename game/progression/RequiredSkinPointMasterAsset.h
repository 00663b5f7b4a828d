#pragma once
// The skin points that fill each gauge in turn; the last entry repeats for every later gauge.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::resources {
class Resources;
}

namespace clackway {

class RequiredSkinPointMasterAsset {
public:
    // The list must not be empty (ArgumentError("requiredPoints")).
    explicit RequiredSkinPointMasterAsset(std::vector<std::int32_t> requiredPoints);

    static constexpr std::string_view RESOURCE_PATH = "catalogue/required_points";

    // The asset at a resource path ({"requiredPoints": [..]}); cached by the resources. Malformed content
    // throws engine::resources::ContentError naming the file and the field.
    static const RequiredSkinPointMasterAsset& Load(engine::resources::Resources& resources,
                                                    std::string_view path = RESOURCE_PATH);

    const std::vector<std::int32_t>& requiredPoints() const { return _requiredPoints; }
    // Points for the gauge after count completed ones: requiredPoints[clamp(count, 0, length - 1)].
    std::int32_t CalcRequiredPoint(std::int32_t count) const;

private:
    std::vector<std::int32_t> _requiredPoints;
};

}  // namespace clackway
