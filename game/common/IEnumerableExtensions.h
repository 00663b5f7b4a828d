#pragma once
// Collection helpers over any range: a reproducible shuffle, an endless repetition, ForEach and
// emptiness tests. Header-only because every operation is generic over the element type.
#include <concepts>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ranges>
#include <utility>
#include <vector>

#include "game/common/SeededRandom.h"

namespace clackway {

// The endless sequence of Repeat: passes over the source again and again, asking it for a fresh
// enumeration on every pass, and ends only when a pass yields nothing.
template <std::ranges::view V>
requires std::ranges::input_range<V>
class RepeatRange : public std::ranges::view_interface<RepeatRange<V>> {
public:
    class Iterator {
    public:
        using iterator_concept = std::input_iterator_tag;
        using value_type = std::ranges::range_value_t<V>;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(V* source) : _source(source) { Restart(); }

        decltype(auto) operator*() const { return *_current; }

        Iterator& operator++() {
            ++_current;
            if (_current == _end) Restart();
            return *this;
        }
        void operator++(int) { ++*this; }

        friend bool operator==(const Iterator& it, std::default_sentinel_t) { return it._done; }

    private:
        // A pass that yields nothing ends the sequence instead of spinning forever.
        void Restart() {
            _current = std::ranges::begin(*_source);
            _end = std::ranges::end(*_source);
            _done = _current == _end;
        }

        V* _source = nullptr;
        std::ranges::iterator_t<V> _current{};
        std::ranges::sentinel_t<V> _end{};
        bool _done = true;
    };

    RepeatRange() = default;
    explicit RepeatRange(V source) : _source(std::move(source)) {}

    Iterator begin() { return Iterator(&_source); }
    std::default_sentinel_t end() const { return std::default_sentinel; }

private:
    V _source{};
};

namespace IEnumerableExtensions {

// A new array with the source's elements in Fisher-Yates order filled from the back:
// for m = n .. 2, k = random.Next(m), swap a[k] and a[m - 1]. The source is not changed.
template <std::ranges::input_range R, class Random>
requires requires(Random& random) {
    { random.Next(std::int32_t{2}) } -> std::convertible_to<std::int32_t>;
}
std::vector<std::ranges::range_value_t<R>> Shuffle(R&& source, Random&& random) {
    std::vector<std::ranges::range_value_t<R>> a;
    for (auto&& element : source) a.push_back(element);
    for (auto m = static_cast<std::int32_t>(a.size()); m >= 2; --m) {
        const auto k = static_cast<std::size_t>(random.Next(m));
        using std::swap;
        swap(a[k], a[static_cast<std::size_t>(m - 1)]);
    }
    return a;
}

// Shuffle with a new generator seeded from the system's entropy: a different order every call.
template <std::ranges::input_range R>
std::vector<std::ranges::range_value_t<R>> Shuffle(R&& source) {
    return Shuffle(std::forward<R>(source), SeededRandom());
}

// The source's elements over and over, lazily; empty when the source is empty. An lvalue source is
// referred to (it must outlive the sequence), an rvalue one is kept inside the sequence.
template <std::ranges::viewable_range R>
requires std::ranges::input_range<R>
auto Repeat(R&& source) {
    return RepeatRange<std::views::all_t<R>>(std::views::all(std::forward<R>(source)));
}

// Calls action(element) or, when it takes two arguments, action(element, index) for every element
// in order; returns the source.
template <std::ranges::input_range R, class F>
R ForEach(R&& source, F&& action) {
    std::int32_t index = 0;
    for (auto&& element : source) {
        if constexpr (std::invocable<F&, decltype(element), std::int32_t>) {
            action(element, index);
        } else {
            action(element);
        }
        ++index;
    }
    return std::forward<R>(source);
}

// True when the sequence has no element.
template <std::ranges::range R>
bool IsEmpty(R&& source) {
    return std::ranges::begin(source) == std::ranges::end(source);
}

// True when the sequence is absent or has no element.
template <std::ranges::range R>
bool IsNullOrEmpty(R* source) {
    return source == nullptr || IsEmpty(*source);
}

template <std::ranges::range R>
bool IsNullOrEmpty(const std::optional<R>& source) {
    return !source.has_value() || IsEmpty(*source);
}

}  // namespace IEnumerableExtensions
}  // namespace clackway
