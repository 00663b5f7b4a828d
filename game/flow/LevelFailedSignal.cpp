#include "game/flow/LevelFailedSignal.h"

namespace clackway {

std::string LevelFailedSignal::ReasonName(Reason reason) {
    switch (reason) {
        case Reason::None:
            return "None";
        case Reason::DroppedDown:
            return "DroppedDown";
        case Reason::HitWall:
            return "HitWall";
        case Reason::HitDomino:
            return "HitDomino";
        case Reason::Clear:
            return "Clear";
    }
    // A value outside the enumeration is named by its number, as an enumeration's text form is.
    return std::to_string(static_cast<std::int32_t>(reason));
}

}  // namespace clackway
