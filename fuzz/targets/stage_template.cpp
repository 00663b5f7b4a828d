// A stage template with its palette.
#include "fuzz/FuzzReaders.h"
#include "game/levels/StageTemplate.h"

// The palette stays the copied one, since only the Stage01 file is overwritten; pieceCount() makes
// the run use the loaded template too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return clackway::fuzz::FuzzContentFile(
        "stages/set01/Stage01", data, size, [](engine::resources::Resources& resources) {
            (void)clackway::StageTemplate::Load(resources, "stages/set01/Stage01").pieceCount();
        });
}
