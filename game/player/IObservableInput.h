#pragma once
// A gesture source: per gesture one begin position, update positions while the finger moves, one end position.
// Positions are in input units (screen pixels divided by the display scale).
#include <glm/vec2.hpp>

#include "engine/rx/Observable.h"

namespace clackway {

class IObservableInput {
public:
    virtual ~IObservableInput() = default;
    virtual engine::rx::Observable<glm::vec2> BeginAsObservable() const = 0;
    virtual engine::rx::Observable<glm::vec2> EndAsObservable() const = 0;
    virtual engine::rx::Observable<glm::vec2> UpdateAsObservable() const = 0;
};

}  // namespace clackway
