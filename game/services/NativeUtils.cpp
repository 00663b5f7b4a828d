#include "game/services/NativeUtils.h"

#ifndef CLACKWAY_VERSION
#define CLACKWAY_VERSION "1.0.0"
#endif

namespace clackway {

std::string NativeUtils::GetVersion() {
    return CLACKWAY_VERSION;
}

}  // namespace clackway
