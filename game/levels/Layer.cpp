/*
 * Turns a raw layer number into its named table entry, and keeps a number outside the 32 mask bits
 * apart from one that merely has no entry.
 */
#include "game/levels/Layer.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"

namespace clackway {

Layer Layer::FromIndex(std::int32_t index) {
    if (index < 0 || index > 31)
        throw engine::ArgumentOutOfRangeError("index", fmt::format("{} is not in 0..31", index));
    for (const Layer& layer : all) {
        if (layer.index() == index) return Layer(layer.name(), layer.index());
    }
    // Reached for the gaps in the table, such as 3 or 6.
    throw engine::InvalidOperationError(fmt::format("Sequence contains no matching element: no layer {}", index));
}

}  // namespace clackway
