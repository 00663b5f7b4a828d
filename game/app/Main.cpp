#include "engine/core/Log.h"

int main() {
    engine::Log::Info("Clackway starting");
    return 0;
}
