/*
 * Shows the level's number as text; injection must precede Initialize, which reads the stored
 * level and skips an unwired field.
 */
#include "game/flow/LevelNumber.h"

#include <string>

#include "engine/di/Container.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelVO.h"

namespace clackway {

void LevelNumber::Inject(engine::di::Container& container) {
    _level = &container.Resolve<LevelVO>();
}

void LevelNumber::Initialize() {
    if (_text) _text->setText(std::to_string(_level->number()));
}

}  // namespace clackway
