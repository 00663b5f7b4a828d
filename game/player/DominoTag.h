#pragma once
// Marks a collider object as part of a domino piece and names that piece; it also relays the body's contact
// reports to its piece.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsListener.h"

namespace clackway {

class Domino;

class DominoTag : public engine::Component, public engine::physics::PhysicsListener {
public:
    DominoTag() = default;
    explicit DominoTag(Domino& domino) : _domino(&domino) {}

    // The piece this collider belongs to.
    Domino* domino() const { return _domino; }
    void setDomino(Domino* domino) { _domino = domino; }

    void OnTriggerEnter(engine::physics::Collider& other) override;
    void OnTriggerExit(engine::physics::Collider& other) override;
    void OnCollisionEnter(const engine::physics::Collision& collision) override;

private:
    Domino* _domino = nullptr;
};

}  // namespace clackway
