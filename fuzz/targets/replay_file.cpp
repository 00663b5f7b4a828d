// A replay file, as a player sends it with a bug report: any bytes give a recording or an error, and a recording
// read back from what it writes is the same recording.
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/FuzzReaders.h"
#include "game/app/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    clackway::fuzz::FuzzScratch::Instance();
    constexpr std::string_view VERSION = CLACKWAY_VERSION;
    const clackway::ReplayParse parsed =
        clackway::ParseReplay(std::string_view(reinterpret_cast<const char*>(data), size), VERSION);
    if (!parsed.recording) {
        if (parsed.error.empty()) std::abort();
        return 0;
    }
    const std::string written = clackway::WriteReplay(*parsed.recording);
    const clackway::ReplayParse again = clackway::ParseReplay(written, VERSION);
    if (!again.recording || clackway::WriteReplay(*again.recording) != written) std::abort();
    return 0;
}
