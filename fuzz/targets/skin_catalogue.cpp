// The skin catalogue, turned into the read-only catalogue the shop uses.
#include "fuzz/FuzzReaders.h"
#include "game/progression/SkinMastersAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return clackway::fuzz::FuzzContentFile("catalogue/skins", data, size, [](engine::resources::Resources& resources) {
        (void)clackway::SkinMastersAsset::Load(resources).masters();
    });
}
