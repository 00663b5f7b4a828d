// The application's tuning asset and its six settings records.
#include "fuzz/FuzzReaders.h"
#include "game/progression/ApplicationSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return clackway::fuzz::FuzzContentFile(
        "settings/application", data, size,
        [](engine::resources::Resources& resources) { (void)clackway::ApplicationSettings::Load(resources); });
}
