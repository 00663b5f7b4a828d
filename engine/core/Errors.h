#pragma once
// Argument and state errors that name what was wrong, in the shape callers of the game expect.
#include <stdexcept>
#include <string>

namespace engine {

// An argument outside its allowed range; carries the argument's name.
class ArgumentOutOfRangeError : public std::out_of_range {
public:
    ArgumentOutOfRangeError(std::string paramName, const std::string& message = "value out of range")
        : std::out_of_range(paramName + ": " + message), _paramName(std::move(paramName)) {}
    const std::string& paramName() const noexcept { return _paramName; }

private:
    std::string _paramName;
};

// An argument that is invalid for another reason (missing, malformed); carries its name.
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(std::string paramName, const std::string& message = "invalid argument")
        : std::invalid_argument(paramName + ": " + message), _paramName(std::move(paramName)) {}
    const std::string& paramName() const noexcept { return _paramName; }

private:
    std::string _paramName;
};

// An operation that is not valid in the object's current state (no matching element, not declared, ...).
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace engine
