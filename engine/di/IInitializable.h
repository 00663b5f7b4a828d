#pragma once
// An object that is started once, after every object of its context has been bound and injected.
namespace engine::di {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

}  // namespace engine::di
