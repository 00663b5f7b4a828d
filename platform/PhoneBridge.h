#pragma once
// The game's small view of the bridge to the phone's application runtime: static fields, objects made by class
// name, calls by method name with argument lists, raw calls with an explicit signature, interface proxies whose
// calls come back to the game, and runnables. A phone build implements it over the real runtime; tests use a
// recording fake. Errors of the runtime surface as exceptions thrown by the bridge.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// A handle of an object living in the phone's runtime; id 0 is the null reference.
struct PhoneRef {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const PhoneRef&, const PhoneRef&) = default;
};

// A value crossing the bridge: nothing (void or null), a boolean, a 32-bit or 64-bit integer, a float, text, an
// object, or an array of 64-bit integers (a long array on the phone).
using PhoneValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, std::string, PhoneRef,
                                std::vector<std::int64_t>>;

using PhoneArgs = std::span<const PhoneValue>;

class PhoneBridge {
public:
    // What a proxy does when the runtime calls one of its interface's methods: gets the method name and arguments.
    using ProxyHandler = std::function<PhoneValue(std::string_view method, PhoneArgs args)>;

    virtual ~PhoneBridge() = default;

    // The value of a class's static field.
    virtual PhoneValue GetStatic(std::string_view className, std::string_view field) = 0;
    // The value of an object's field.
    virtual PhoneValue Get(PhoneRef target, std::string_view field) = 0;
    // A new object of the class, built with the arguments.
    virtual PhoneRef New(std::string_view className, PhoneArgs args = {}) = 0;
    // Calls an object's method, the overload chosen from the arguments.
    virtual PhoneValue Call(PhoneRef target, std::string_view method, PhoneArgs args = {}) = 0;
    // Calls a class's static method, the overload chosen from the arguments.
    virtual PhoneValue CallStatic(std::string_view className, std::string_view method, PhoneArgs args = {}) = 0;
    // Raw calls: the method is found by its exact signature (e.g. "(Landroid/os/VibrationEffect;)V").
    virtual PhoneValue CallRaw(PhoneRef target, std::string_view method, std::string_view signature,
                               PhoneArgs args = {}) = 0;
    virtual PhoneValue CallStaticRaw(std::string_view className, std::string_view method, std::string_view signature,
                                     PhoneArgs args = {}) = 0;
    // An object implementing the named interface whose method calls go to the handler.
    virtual PhoneRef NewProxy(std::string_view interfaceName, ProxyHandler handler) = 0;
    // A runnable object that runs the function where the runtime runs it.
    virtual PhoneRef NewRunnable(std::function<void()> run) = 0;
};

}  // namespace platform
