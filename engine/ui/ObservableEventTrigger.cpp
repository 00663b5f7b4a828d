/*
 * Completes all six event streams on destruction, so subscribers learn that nothing more follows.
 */
#include "engine/ui/ObservableEventTrigger.h"

namespace engine::ui {

void ObservableEventTrigger::OnDestroy() {
    _down.OnCompleted();
    _up.OnCompleted();
    _click.OnCompleted();
    _beginDrag.OnCompleted();
    _drag.OnCompleted();
    _endDrag.OnCompleted();
}

}  // namespace engine::ui
