#pragma once
// Fired when the player picks up a key.

namespace clackway {

class KeyObject;

class GetKeySignal {
public:
    explicit GetKeySignal(KeyObject& key) : _key(&key) {}
    KeyObject& key() const { return *_key; }

private:
    KeyObject* _key;
};

}  // namespace clackway
