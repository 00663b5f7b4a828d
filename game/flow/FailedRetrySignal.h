#pragma once
// The level-failed scene's restart; its own signal type, so only its own handlers receive it.
#include "game/flow/RetrySignal.h"

namespace clackway {

class FailedRetrySignal : public RetrySignal {
public:
    using RetrySignal::RetrySignal;
};

}  // namespace clackway
