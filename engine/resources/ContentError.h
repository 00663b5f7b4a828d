#pragma once
// Missing or malformed authored content; the message names the file and, when one is at fault, the field.
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::resources {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string field, std::string_view detail);

    const std::string& file() const noexcept { return _file; }
    // The field at fault ("adjust.androidAppToken"); empty when the whole file is.
    const std::string& field() const noexcept { return _field; }

private:
    std::string _file;
    std::string _field;
};

}  // namespace engine::resources
