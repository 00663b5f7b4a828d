#pragma once
// Authoring description of a path segment as straight or curved; the game never reads it at run time.
#include <cstdint>

namespace clackway {

class LineSegment {
public:
    // Points an editor tool samples along one curved segment.
    static constexpr std::int32_t SegmentCount = 10;

    enum class LineType : std::int32_t { Straight = 0, Curve = 1 };
};

}  // namespace clackway
