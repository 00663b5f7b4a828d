#pragma once
// One typed parameter of a named analytics event, converted to the analytics SDK's form when sent.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "platform/AnalyticsSdkParameter.h"

namespace clackway {

class AnalyticsParameter {
public:
    enum class ValueType : std::int32_t { Int = 0, Long = 1, Double = 2, String = 3 };
    using Boxed = std::variant<std::int32_t, std::int64_t, double, std::string>;

    AnalyticsParameter(std::string name, std::int32_t value)
        : Name(std::move(name)), Value(value), Type(ValueType::Int) {}
    AnalyticsParameter(std::string name, std::int64_t value)
        : Name(std::move(name)), Value(value), Type(ValueType::Long) {}
    AnalyticsParameter(std::string name, double value) : Name(std::move(name)), Value(value), Type(ValueType::Double) {}
    AnalyticsParameter(std::string name, std::string value)
        : Name(std::move(name)), Value(std::move(value)), Type(ValueType::String) {}
    AnalyticsParameter(std::string name, const char* value) : AnalyticsParameter(std::move(name), std::string(value)) {}

    // Int and Long become an integer parameter, Double a floating-point one, String a text one. A type outside the
    // enumeration throws ArgumentOutOfRangeError("Type"); a value that does not match the type throws
    // ArgumentError("Value").
    platform::AnalyticsSdkParameter ToSdkParameter() const;

    // The value as text, as the analytics log lines show it.
    std::string ValueText() const;

    std::string Name;
    Boxed Value;
    ValueType Type;
};

}  // namespace clackway
