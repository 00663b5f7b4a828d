// The third-party SDK settings (the process-wide resources are the scratch content).
#include "fuzz/FuzzReaders.h"
#include "game/services/ThirdPartySdkSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return clackway::fuzz::FuzzContentFile("ThirdPartySdkSettings", data, size,
                                           [](engine::resources::Resources& resources) {
                                               (void)resources;
                                               (void)clackway::ThirdPartySdkSettings::Load();
                                           });
}
