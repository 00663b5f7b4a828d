// Clackway's entry point. The desktop window comes later; until then a plain start runs a short headless
// autoplay and says so.
#include <span>

#include "game/app/Program.h"

int main(int argc, char** argv) {
    return clackway::RunProgram(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
}
