/*
 * Sets each key slot once, at injection, by comparing its index with the saved count: 2 keys light
 * slots 0 and 1.
 */
#include "game/progression/select_skin/BoxKeyGroup.h"

#include "engine/di/Container.h"
#include "game/progression/SkinSaveData.h"

namespace clackway {

void BoxKeyGroup::Inject(engine::di::Container& container) {
    const std::int32_t keys = container.Resolve<SkinSaveData>().keyCount();
    for (std::size_t i = 0; i < _slots.size(); ++i)
        _slots[i]->setValue(static_cast<std::int32_t>(i) < keys ? BoxKeySwitchValue::HasKey : BoxKeySwitchValue::Empty);
}

}  // namespace clackway
