#pragma once
// A typed event parameter of the analytics SDK: an integer (64-bit), a floating-point number or a text.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace platform {

class AnalyticsSdkParameter {
public:
    using Value = std::variant<std::int64_t, double, std::string>;

    AnalyticsSdkParameter(std::string name, std::int64_t value) : _name(std::move(name)), _value(value) {}
    AnalyticsSdkParameter(std::string name, double value) : _name(std::move(name)), _value(value) {}
    AnalyticsSdkParameter(std::string name, std::string value) : _name(std::move(name)), _value(std::move(value)) {}

    const std::string& name() const { return _name; }
    const Value& value() const { return _value; }

    bool operator==(const AnalyticsSdkParameter&) const = default;

private:
    std::string _name;
    Value _value;
};

}  // namespace platform
