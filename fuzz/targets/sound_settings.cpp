// The game sound's tuning.
#include "fuzz/FuzzReaders.h"
#include "game/sound/GameSoundSettings.h"

// The lambda loads through the resources it is given, which point at the scratch content, so the
// repository's files stay untouched.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return clackway::fuzz::FuzzContentFile("settings/sound", data, size, [](engine::resources::Resources& resources) {
        (void)clackway::GameSoundSettings::Load(resources);
    });
}
