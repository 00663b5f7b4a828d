#pragma once
// Two consecutive values of a stream, as emitted by Pairwise().

namespace engine::rx {

template <typename T>
struct Pair {
    T previous;
    T current;
};

}  // namespace engine::rx
