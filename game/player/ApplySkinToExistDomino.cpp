/*
 * Puts one skin, chosen by code, on the domino skin containers already present below this object.
 * Injection supplies the skin table and the container, then starts the work at once.
 */
#include "game/player/ApplySkinToExistDomino.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "game/player/DominoSkin.h"
#include "game/player/DominoSkinContainer.h"
#include "game/progression/SkinMastersVO.h"

namespace clackway {

void ApplySkinToExistDomino::Inject(engine::di::Container& container) {
    _skinMasters = &container.Resolve<SkinMastersVO>();
    _container = &container;
    Initialize();
}

// An unknown code leaves the existing looks untouched.
void ApplySkinToExistDomino::Initialize() {
    if (!_skinMasters || !_container) return;
    const SkinMasterVO* master = (*_skinMasters)[_code];
    if (master == nullptr) {
        engine::Log::Warning("ApplySkinToExistDomino on '{}': no skin with code {}", name(), _code);
        return;
    }
    engine::di::Container& sub = _container->CreateSubContainer();
    // The binding hands out a non-const pointer while the table gives a const one, hence the cast;
    // the skin itself is not copied.
    sub.Bind<SkinMasterVO>().FromMethod([master](engine::di::Container&) {
        return const_cast<SkinMasterVO*>(master);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    });
    // A single factory serves the whole loop, so its state carries over from one container to the
    // next.
    sub.Bind<DominoSkin::Factory>()
        .FromMethod([](engine::di::Container& c) {
            return std::make_unique<DominoSkin::Factory>(c, c.Resolve<SkinMasterVO>());
        })
        .AsSingle();
    auto& factory = sub.Resolve<DominoSkin::Factory>();
    for (DominoSkinContainer* container : gameObject().GetComponentsInChildren<DominoSkinContainer>()) {
        // Called before each Create, the first included.
        factory.MoveNext();
        container->Change(factory.Create());
    }
}

}  // namespace clackway
