// The skin points each gauge needs.
#include "fuzz/FuzzReaders.h"
#include "game/progression/RequiredSkinPointMasterAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return clackway::fuzz::FuzzContentFile(
        "catalogue/required_points", data, size, [](engine::resources::Resources& resources) {
            const auto& asset = clackway::RequiredSkinPointMasterAsset::Load(resources);
            // With three entries the counts run -1, 0, 1, 2, 3; with none, -1 and 0. The cast
            // keeps the comparison signed: against an unsigned size, -1 would be huge and the loop
            // would never start.
            for (std::int32_t count = -1; count <= static_cast<std::int32_t>(asset.requiredPoints().size()); ++count)
                (void)asset.CalcRequiredPoint(count);
        });
}
