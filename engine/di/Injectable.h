#pragma once
// An object that takes its dependencies from a container after it was made (scene components, prefab copies).
namespace engine::di {

class Container;

class Injectable {
public:
    virtual ~Injectable() = default;
    virtual void Inject(Container& container) = 0;
};

}  // namespace engine::di
