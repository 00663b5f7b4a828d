#pragma once
// Compact per-type identity (the address of a per-type constant) and a readable type name for messages.
#include <string_view>

namespace engine::di {

using TypeId = const void*;

namespace detail {
template <typename T>
struct TypeTag {
    static constexpr char id = 0;
};

template <typename T>
constexpr std::string_view PrettyFunction() {
    return __PRETTY_FUNCTION__;
}

// Cuts "T = <name>" out of the compiler's decorated signature (GCC: "[with T = X; ...]", Clang: "[T = X]").
constexpr std::string_view ExtractTypeName(std::string_view pretty) {
    constexpr std::string_view marker = "T = ";
    const auto start = pretty.find(marker);
    if (start == std::string_view::npos) return pretty;
    std::string_view rest = pretty.substr(start + marker.size());
    int depth = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '<' || c == '(' || c == '[') {
            ++depth;
        } else if (c == '>' || c == ')') {
            --depth;
        } else if (c == ']') {
            if (depth == 0) return rest.substr(0, i);
            --depth;
        } else if (c == ';' && depth == 0) {
            return rest.substr(0, i);
        }
    }
    return rest;
}
}  // namespace detail

template <typename T>
TypeId TypeIdOf() noexcept {
    return &detail::TypeTag<T>::id;
}

template <typename T>
constexpr std::string_view TypeName() noexcept {
    return detail::ExtractTypeName(detail::PrettyFunction<T>());
}

}  // namespace engine::di
