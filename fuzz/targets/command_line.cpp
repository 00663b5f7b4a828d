// The command line: the input's NUL-separated parts are the arguments after the program's name.
#include <string>
#include <vector>

#include "fuzz/FuzzReaders.h"
#include "game/app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    clackway::fuzz::FuzzScratch::Instance();
    // Starting with one part makes an empty input a single empty argument; "a" followed by a NUL
    // gives "a" and an empty one.
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\0')
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    // The pointers borrow the text held in parts, so argv is filled only after parts has stopped
    // growing.
    std::vector<const char*> argv{"clackway"};
    for (const std::string& part : parts) argv.push_back(part.c_str());
    const clackway::CommandLine line = clackway::CommandLine::Parse(argv);
    if (line.action == clackway::CommandLine::Action::Error && line.error.empty())
        clackway::fuzz::Broken("a command line refused without saying why");
    return 0;
}
