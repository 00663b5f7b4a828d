#pragma once
// Typed loading for Resources and field helpers for content loaders. Pulls in <nlohmann/json.hpp>:
// include it only in .cpp files.
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/resources/Resources.h"

namespace engine::resources {
namespace detail {

inline std::string FieldName(std::string_view where, std::string_view name) {
    std::string field(where);
    if (!field.empty()) field += '.';
    field += name;
    return field;
}

// Fixed and variable runs of floating-point numbers, read element by element under the number rules below.
template <typename T>
struct IsFloatArray : std::false_type {};
template <typename F, std::size_t N>
struct IsFloatArray<std::array<F, N>> : std::is_floating_point<F> {};
template <typename T>
struct IsFloatVector : std::false_type {};
template <typename F, typename A>
struct IsFloatVector<std::vector<F, A>> : std::is_floating_point<F> {};

// get<T>() silently truncates fractions and wraps out-of-range integers; content must say what it means.
template <typename T>
T ConvertField(const nlohmann::json& value, const std::string& file, const std::string& field) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean())
            throw ContentError(file, field, std::string("expected true or false, found ") + value.type_name());
        return value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!value.is_number_integer())
            throw ContentError(file, field,
                               std::string("expected an integer, found ") + value.type_name() +
                                   (value.is_number() ? " " + value.dump() : std::string()));
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                              : std::in_range<T>(value.get<std::int64_t>());
        if (!fits) throw ContentError(file, field, "integer " + value.dump() + " is out of range");
        return value.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number())
            throw ContentError(file, field, std::string("expected a number, found ") + value.type_name());
        // A number beyond T's range (1e39 for a float) would read as infinite, which no authored value means;
        // comparing as double first also keeps the narrowing conversion defined.
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<T>::max()))
            throw ContentError(file, field, "expected a finite number, found " + value.dump());
        return static_cast<T>(number);
    } else if constexpr (IsFloatArray<T>::value || IsFloatVector<T>::value) {
        // nlohmann would read true as 1 and 1e39 as an infinite float; each element is held to the number rules.
        if (!value.is_array())
            throw ContentError(file, field, std::string("expected an array of numbers, found ") + value.type_name());
        T out{};
        if constexpr (IsFloatArray<T>::value) {
            if (value.size() != out.size())
                throw ContentError(file, field,
                                   "expected " + std::to_string(out.size()) + " numbers, found " + value.dump());
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] = ConvertField<typename T::value_type>(value[i], file, field);
        } else {
            out.reserve(value.size());
            for (const nlohmann::json& element : value)
                out.push_back(ConvertField<typename T::value_type>(element, file, field));
        }
        return out;
    } else {
        try {
            return value.get<T>();
        } catch (const ContentError&) {
            throw;
        } catch (const std::exception& error) {
            throw ContentError(file, field, error.what());
        }
    }
}

// The member `name` of object, or null when absent; ContentError when object is not an object.
inline const nlohmann::json* FindField(const nlohmann::json& object, std::string_view name, std::string_view file,
                                       const std::string& field) {
    if (!object.is_object())
        throw ContentError(std::string(file), field,
                           std::string("expected an object holding it, found ") + object.type_name());
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

}  // namespace detail

// A value already in hand (an array element, say) converted to T under the same rules as RequireField: booleans,
// integers and numbers must be what they claim and fit T, and a number must be finite. ContentError names the field.
template <typename T>
T ConvertValue(const nlohmann::json& value, std::string_view file, const std::string& field) {
    return detail::ConvertField<T>(value, std::string(file), field);
}

// The field `name` of a JSON object, converted to T; ContentError naming file and field when the
// object lacks it or it has the wrong type or range. `where` prefixes the field in messages ("adjust").
template <typename T>
T RequireField(const nlohmann::json& object, std::string_view name, std::string_view file,
               std::string_view where = {}) {
    const std::string field = detail::FieldName(where, name);
    const nlohmann::json* found = detail::FindField(object, name, file, field);
    if (!found) throw ContentError(std::string(file), field, "missing");
    return detail::ConvertField<T>(*found, std::string(file), field);
}

// Like RequireField, but an absent or null field answers `fallback`.
template <typename T>
T OptionalField(const nlohmann::json& object, std::string_view name, std::string_view file, T fallback,
                std::string_view where = {}) {
    const std::string field = detail::FieldName(where, name);
    const nlohmann::json* found = detail::FindField(object, name, file, field);
    if (!found || found->is_null()) return fallback;
    return detail::ConvertField<T>(*found, std::string(file), field);
}

template <typename T, typename FromJson>
const T& Resources::Load(std::string_view path, FromJson&& fromJson) {
    const std::string file = Resolve(path, JSON).string();
    if (const void* cached = FindRecord(typeid(T), file)) return *static_cast<const T*>(cached);
    const nlohmann::json& json = LoadJson(path);
    std::shared_ptr<const T> record;
    try {
        if constexpr (std::is_invocable_v<FromJson, const nlohmann::json&, const std::string&>)
            record = std::make_shared<const T>(std::forward<FromJson>(fromJson)(json, file));
        else
            record = std::make_shared<const T>(std::forward<FromJson>(fromJson)(json));
    } catch (const ContentError&) {
        throw;
    } catch (const std::exception& error) {
        throw ContentError(file, {}, error.what());
    }
    return *static_cast<const T*>(StoreRecord(typeid(T), file, std::move(record)));
}

template <typename T>
const T& Resources::Load(std::string_view path) {
    return Load<T>(path, [](const nlohmann::json& json) { return json.get<T>(); });
}

}  // namespace engine::resources
