#pragma once
// A sound file that cannot be written or read back.
#include <stdexcept>

namespace engine::audio {

class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine::audio
