#pragma once
// A value that notifies its subscribers when it changes; subscribing gives the current value first.
// Owners expose it to others as a ReadOnlyReactiveProperty (AsReadOnly()).
#include <memory>
#include <utility>

#include "engine/rx/ReadOnlyReactiveProperty.h"

namespace engine::rx {

template <typename T>
class ReactiveProperty : public ReadOnlyReactiveProperty<T> {
    using Base = ReadOnlyReactiveProperty<T>;

public:
    ReactiveProperty() : Base(std::make_shared<detail::PropertyCore<T>>(T{})) {}
    explicit ReactiveProperty(T initial) : Base(std::make_shared<detail::PropertyCore<T>>(std::move(initial))) {}
    // Subscribers are dropped (not completed): nothing can change the value any more.
    ~ReactiveProperty() {
        if (this->_core) this->_core->observers.Clear();
    }
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    // Notifies only when the new value differs from the current one.
    void setValue(const T& v) {
        if (this->_core->value == v) return;
        SetValueAndForceNotify(v);
    }
    void SetValueAndForceNotify(const T& v) {
        auto core = this->_core;  // a subscriber may destroy this property
        core->value = v;
        const auto version = ++core->version;
        // A subscriber that sets the value again has notified everyone of the newer one: stop this walk.
        core->observers.ForEach([&core, version](const Observer<T>& o) {
            if (core->version == version) o.OnNext(core->value);
        });
    }

    const Base& AsReadOnly() const { return *this; }
};

}  // namespace engine::rx
