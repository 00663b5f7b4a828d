#pragma once
// A pool of prefab copies that names each new copy after its template plus its creation number ("Domino001").
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/di/ComponentMemoryPool.h"
#include "game/common/StringExtensions.h"

namespace clackway {

template <typename T>
class NumberedPool : public engine::di::ComponentMemoryPool<T> {
public:
    using engine::di::ComponentMemoryPool<T>::ComponentMemoryPool;

    // How many copies the pool has made.
    int count() const { return _count; }

protected:
    void OnCreated(T& item) override {
        engine::GameObject& object = item.gameObject();
        object.setName(StringExtensions::TrimEnd(object.name(), "(Clone)") + fmt::format("{:03}", ++_count));
    }

private:
    int _count = 0;
};

}  // namespace clackway
