// The coin and key templates' tuning.
#include "fuzz/FuzzReaders.h"
#include "game/levels/CoinTemplateSettings.h"

// The input overwrites the scratch copy of settings/coins; a file the loader refuses with a
// ContentError naming it still passes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return clackway::fuzz::FuzzContentFile("settings/coins", data, size, [](engine::resources::Resources& resources) {
        (void)clackway::CoinTemplateSettings::Load(resources);
    });
}
