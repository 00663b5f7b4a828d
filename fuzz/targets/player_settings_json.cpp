// The remotely supplied player settings text.
#include <string_view>

#include "fuzz/FuzzReaders.h"
#include "game/player/PlayerFacade.h"

// Nothing is caught here, so FromJSON must answer for any bytes; whatever it throws ends the run
// as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    clackway::fuzz::FuzzScratch::Instance();
    (void)clackway::PlayerFacade::Settings::FromJSON(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
