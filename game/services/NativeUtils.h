#pragma once
// Class-level facade over the phone services the engine does not offer. On the desktop it answers from the
// build's own information.
#include <string>

namespace clackway {

class NativeUtils {
public:
    // The application's version text (the build's CLACKWAY_VERSION, "1.0.0" when the build names none).
    static std::string GetVersion();
};

}  // namespace clackway
