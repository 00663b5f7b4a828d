// The domino template's physics tuning.
#include "fuzz/FuzzReaders.h"
#include "game/player/DominoTemplateSettings.h"

// The settings are thrown away: the run checks only that Load returns or throws a ContentError
// naming its file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return clackway::fuzz::FuzzContentFile("settings/domino", data, size, [](engine::resources::Resources& resources) {
        (void)clackway::DominoTemplateSettings::Load(resources);
    });
}
