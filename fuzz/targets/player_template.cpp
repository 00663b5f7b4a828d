// The player template's layout.
#include "fuzz/FuzzReaders.h"
#include "game/player/PlayerTemplateSettings.h"

// A refused layout counts as a pass: FuzzContentFile catches the ContentError and breaks only if
// it names no file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return clackway::fuzz::FuzzContentFile(
        "player/player_template", data, size,
        [](engine::resources::Resources& resources) { (void)clackway::PlayerTemplateSettings::Load(resources); });
}
