// A skin model file: read strictly for the content check, and leniently by the game, which never fails over one.
#include "fuzz/FuzzReaders.h"
#include "game/player/DominoSkinModels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return clackway::fuzz::FuzzContentFile("Skins/Default", data, size, [](engine::resources::Resources& resources) {
        // The lenient reading first: it must answer a model whatever the file holds.
        clackway::DominoSkinModels models(resources);
        (void)models.Load("Skins/Default");
        resources.ClearCache();
        (void)clackway::DominoSkinModels::ReadLook(resources, "Skins/Default");
    });
}
