#pragma once
// The whole reactive toolkit in one include, for files that use several of its types.
#include "engine/rx/AsyncSubject.h"
#include "engine/rx/CompositeSubscription.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Pair.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/Unit.h"
