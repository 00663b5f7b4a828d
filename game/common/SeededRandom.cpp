/*
 * Builds a table of 55 numbers from the seed, then draws by subtracting one table entry from
 * another and writing the result back. Next goes through Sample to InternalSample, so all three
 * advance the same two cursors, and mixing them changes what later calls return.
 */
#include "game/common/SeededRandom.h"

#include <random>

#include "engine/core/Errors.h"

namespace clackway {
namespace {

// The generator relies on 32-bit wrap-around where the table holds a negative seed value;
// unsigned arithmetic gives that wrap without signed overflow.
std::int32_t WrappingSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t EntropySeed() {
    std::random_device device;
    return static_cast<std::int32_t>(device());
}

}  // namespace

SeededRandom::SeededRandom() : SeededRandom(EntropySeed()) {}

// INT32_MIN has no positive counterpart, so it is mapped to MBIG before the negation could
// overflow. Seeds 5 and -5 fill the same table.
SeededRandom::SeededRandom(std::int32_t seed) {
    const std::int32_t subtraction = seed == INT32_MIN ? MBIG : (seed < 0 ? -seed : seed);
    std::int32_t mj = MSEED - subtraction;
    _seedArray[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i = 1, 2, 3 visits slots 21, 42, 8 and the loop fills 1 to
        // 54 once each; slot 0 stays unused.
        const int ii = (21 * i) % 55;
        _seedArray[ii] = mk;
        mk = WrappingSub(mj, mk);
        if (mk < 0) mk += MBIG;
        mj = _seedArray[ii];
    }
    for (int pass = 1; pass < 5; ++pass) {
        for (int i = 1; i < 56; ++i) {
            _seedArray[i] = WrappingSub(_seedArray[i], _seedArray[1 + (i + 30) % 55]);
            if (_seedArray[i] < 0) _seedArray[i] += MBIG;
        }
    }
    _inext = 0;
    _inextp = 21;
}

std::int32_t SeededRandom::InternalSample() {
    if (++_inext >= 56) _inext = 1;
    if (++_inextp >= 56) _inextp = 1;
    std::int32_t result = WrappingSub(_seedArray[_inext], _seedArray[_inextp]);
    if (result == MBIG) --result;
    if (result < 0) result += MBIG;
    _seedArray[_inext] = result;
    return result;
}

double SeededRandom::Sample() {
    return InternalSample() * (1.0 / MBIG);
}

std::int32_t SeededRandom::Next(std::int32_t maxValue) {
    // The check comes before the draw, so a rejected call leaves the sequence where it was, while
    // Next(0) still uses up one draw.
    if (maxValue < 0) throw engine::ArgumentOutOfRangeError("maxValue", "must not be negative");
    return static_cast<std::int32_t>(Sample() * maxValue);
}

}  // namespace clackway
