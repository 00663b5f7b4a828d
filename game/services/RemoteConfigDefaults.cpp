/*
 * Builds the shared defaults object and the default key-level list.
 */
#include "game/services/RemoteConfigDefaults.h"

namespace clackway {

const RemoteConfigDefaults& RemoteConfigDefaults::Instance() {
    static const RemoteConfigDefaults instance;
    return instance;
}

std::vector<std::int32_t> RemoteConfigDefaults::DefaultKeyLevels() {
    std::vector<std::int32_t> levels;
    // Of 44 numbers, 14 are skipped (4, 7, up to 43), so exactly 30 remain.
    levels.reserve(30);
    for (std::int32_t n = 2; n <= 45; ++n)
        if (n % 3 != 1) levels.push_back(n);
    return levels;
}

}  // namespace clackway
