// The goal's template.
#include "fuzz/FuzzReaders.h"
#include "game/levels/GoalTemplate.h"

// Only stages/Goal is overwritten; other content files the loader may open keep the bytes copied
// at start-up.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return clackway::fuzz::FuzzContentFile("stages/Goal", data, size, [](engine::resources::Resources& resources) {
        (void)clackway::GoalTemplate::Load(resources);
    });
}
