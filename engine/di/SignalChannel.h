#pragma once
// The handlers of one signal type on a SignalBus, in subscription order. Delivery is re-entrant and tolerates
// handlers that add or remove handlers while it runs; a handler that throws is logged and the others still run.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine::di {

class SignalChannelBase {
public:
    explicit SignalChannelBase(std::string_view name) : _name(name) {}
    virtual ~SignalChannelBase() = default;
    std::string_view name() const noexcept { return _name; }

private:
    std::string_view _name;
};

template <typename T>
class SignalChannel final : public SignalChannelBase {
public:
    using SignalChannelBase::SignalChannelBase;

    // handlerName says in the log which handler failed (the type of the callable, which names where it was made).
    std::uint64_t Add(std::function<void(const T&)> handler, std::string_view handlerName) {
        const std::uint64_t id = _nextId++;
        _handlers.push_back(std::make_unique<Handler>(Handler{id, std::move(handler), handlerName, false}));
        return id;
    }

    void Remove(std::uint64_t id) {
        auto it = std::find_if(_handlers.begin(), _handlers.end(), [id](const auto& h) { return h->id == id; });
        if (it == _handlers.end()) return;
        if (_depth > 0) {
            // A running delivery still walks the list: mark now, erase once the outermost delivery ends.
            (*it)->removed = true;
            _dirty = true;
        } else {
            _handlers.erase(it);
        }
    }

    void Fire(const T& signal) {
        DeliveryScope scope(*this);
        // Handlers added during this delivery first hear the next fire.
        const std::size_t count = _handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            Handler* handler = _handlers[i].get();
            if (handler->removed) continue;
            try {
                handler->fn(signal);
            } catch (const std::exception& e) {
                Log::Error("a handler of signal '{}' failed ({}, handler {}): {}", name(), handler->name, handler->id,
                           e.what());
            } catch (...) {
                Log::Error("a handler of signal '{}' failed ({}, handler {}) with an unknown exception", name(),
                           handler->name, handler->id);
            }
        }
    }

    std::size_t handlerCount() const noexcept {
        return static_cast<std::size_t>(
            std::count_if(_handlers.begin(), _handlers.end(), [](const auto& h) { return !h->removed; }));
    }

private:
    struct Handler {
        std::uint64_t id;
        std::function<void(const T&)> fn;
        std::string_view name;
        bool removed;
    };

    struct DeliveryScope {
        explicit DeliveryScope(SignalChannel& c) : channel(c) { ++channel._depth; }
        ~DeliveryScope() {
            if (--channel._depth == 0 && channel._dirty) {
                channel._dirty = false;
                std::erase_if(channel._handlers, [](const auto& h) { return h->removed; });
            }
        }
        DeliveryScope(const DeliveryScope&) = delete;
        DeliveryScope& operator=(const DeliveryScope&) = delete;
        SignalChannel& channel;
    };

    // Handlers live behind pointers so that one running keeps its address while others are added.
    std::vector<std::unique_ptr<Handler>> _handlers;
    std::uint64_t _nextId = 1;
    int _depth = 0;
    bool _dirty = false;
};

}  // namespace engine::di
