// Clackway's entry point: everything is in RunProgram, so that tests can run the program in-process.
#include <span>

#include "game/app/Program.h"

int main(int argc, char** argv) {
    return clackway::RunProgram(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
}
