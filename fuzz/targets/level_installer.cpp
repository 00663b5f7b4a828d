// The list of level sets, with the sets and levels it names.
#include "fuzz/FuzzReaders.h"
#include "game/levels/LevelInstaller.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return clackway::fuzz::FuzzContentFile(
        "levels/LevelInstaller", data, size,
        [](engine::resources::Resources& resources) { (void)clackway::LevelInstaller::Load(resources); });
}
