#pragma once
// A virtual X display (Debian's Xvfb) that this process starts and owns, for tests and benchmarks that need a real
// window on a machine without a screen. The server ends with the object, or with the process however it ends.
#include <sys/types.h>

#include <optional>
#include <string>

namespace engine::window {

class VirtualDisplay {
public:
    // Starts Xvfb and waits until it has chosen its display number; name() stays empty if it could not start.
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // The display's name for DISPLAY (":5"), once the server is up.
    const std::optional<std::string>& name() const { return _name; }

private:
    pid_t _pid = -1;
    std::optional<std::string> _name;
};

}  // namespace engine::window
