#pragma once
// Fired for every domino the player puts down while steering.

namespace clackway {

class Domino;

class PlacedDominoSignal {
public:
    explicit PlacedDominoSignal(Domino& domino) : _domino(&domino) {}
    Domino& domino() const { return *_domino; }

private:
    Domino* _domino;
};

}  // namespace clackway
