#pragma once
// Skins the pieces a level places in advance: every skin container on this object and its active descendants
// gets the next model of the skin `code`, so consecutive pieces show consecutive models.
#include <string>

#include "engine/core/Component.h"
#include "engine/di/Injectable.h"

namespace clackway {

class SkinMastersVO;

class ApplySkinToExistDomino : public engine::Component, public engine::di::Injectable {
public:
    ApplySkinToExistDomino() = default;
    explicit ApplySkinToExistDomino(std::string code) : _code(std::move(code)) {}

    const std::string& code() const { return _code; }
    void setCode(std::string code) { _code = std::move(code); }

    // Takes the catalogue and the container, then Initialize.
    void Inject(engine::di::Container& container) override;
    // A code missing from the catalogue is logged and leaves the pieces as they are.
    void Initialize();

private:
    std::string _code;
    const SkinMastersVO* _skinMasters = nullptr;
    engine::di::Container* _container = nullptr;
};

}  // namespace clackway
