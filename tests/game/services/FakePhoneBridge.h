/*
 * Every object handed out is just a numbered reference with a name, and the name decides which
 * methods it answers. Calls are written to the log first and then matched by name, so the plugin
 * can walk from the activity to a display or a dialog as it would on a phone. Listeners and
 * runnables are kept by reference number until a test fires them through Click or RunUiThread.
 * Most requests outside this small world throw, which makes an unexpected call fail the test.
 */
#pragma once
// A recording stand-in of the phone runtime: a small world of named objects (the activity, its window manager,
// display, package manager, vibrator, ...) answering the calls the phone plugin makes, and a log of every call as
// text, e.g. "vibrator.vibrate(10L)" or "VibrationEffect.createWaveform:([JI)Landroid/os/VibrationEffect;
// ([0,5,100,5], -1)". Runnables handed to the activity wait in a queue until RunUiThread runs them, as the
// phone's user-interface thread would.
#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/services/NativeUtilsPlugin_Android.h"
#include "platform/PhoneBridge.h"

namespace clackway::testing {

class FakePhoneBridge final : public platform::PhoneBridge {
public:
    // The values from here to the language are the phone's answers. They are read at the moment of
    // the call, so a test may change them at any time before the plugin asks.
    std::int32_t apiLevel = 30;
    std::int32_t widthPixels = 1080;
    std::int32_t heightPixels = 2340;
    float scaledDensity = 3.0f;
    std::string packageName = "com.example.fake";
    std::string versionName = "2.3.1";
    std::int32_t versionCode = 231;
    std::string language = "de";

    // Holds method calls and object creation. Field reads, new proxies and new runnables leave no
    // entry.
    std::vector<std::string> calls;

    // The activity exists from the start because the plugin reaches it through a static field and
    // not through a call.
    FakePhoneBridge() { _activity = Make("activity"); }

    // The calls whose text starts with one of the prefixes, in order.
    std::vector<std::string> CallsStartingWith(std::initializer_list<std::string_view> prefixes) const {
        std::vector<std::string> found;
        for (const auto& call : calls)
            for (auto prefix : prefixes)
                if (std::string_view(call).starts_with(prefix)) {
                    found.push_back(call);
                    // Stops at the first matching prefix, so a call that fits two of them is
                    // listed once.
                    break;
                }
        return found;
    }

    // Runs what the activity was asked to run on its user-interface thread.
    void RunUiThread() {
        // The queue is taken out before anything runs, so a runnable may post another one without
        // disturbing this loop; the new one waits for the next RunUiThread.
        auto queue = std::move(_uiQueue);
        _uiQueue.clear();
        for (auto& run : queue) run();
    }
    std::size_t uiQueueSize() const { return _uiQueue.size(); }

    // The listener given to the last dialog button with this text.
    platform::PhoneRef ListenerOf(std::string_view buttonText) const {
        // Buttons are stored by their text, so a later dialog with the same text replaces the
        // earlier listener.
        auto it = _buttons.find(std::string(buttonText));
        if (it == _buttons.end()) throw std::logic_error("no such button");
        return it->second;
    }
    // The phone calls a listener proxy's onClick(dialog, which).
    void Click(platform::PhoneRef listener, std::int32_t which) {
        const platform::PhoneValue args[] = {_dialog, which};
        // The handler runs at once on the calling thread, not through the queue. A reference that
        // did not come from NewProxy makes at() throw.
        _proxies.at(listener.id)("onClick", args);
    }

    // Answers four fixed pairs of class and field and throws for the rest.
    platform::PhoneValue GetStatic(std::string_view className, std::string_view field) override {
        if (className == NativeUtilsPlugin_Android::PLAYER_CLASS && field == "currentActivity") return _activity;
        if (className == "android.os.Build$VERSION" && field == "SDK_INT") return apiLevel;
        if (className == "android.content.Context" && field == "VIBRATOR_SERVICE") return std::string("vibrator");
        if (className == "android.os.VibrationEffect" && field == "DEFAULT_AMPLITUDE") return std::int32_t{-1};
        throw std::runtime_error(fmt::format("no static field {}.{}", className, field));
    }

    platform::PhoneValue Get(platform::PhoneRef target, std::string_view field) override {
        const std::string& name = NameOf(target);
        // Metrics read as zero until the display has been asked to fill them, as with a freshly
        // made object. Code that skips getRealMetrics or getMetrics therefore sees a width of 0
        // and not 1080.
        if (name == "metrics" && field == "widthPixels") return _metricsFilled ? widthPixels : 0;
        if (name == "metrics" && field == "heightPixels") return _metricsFilled ? heightPixels : 0;
        if (name == "metrics" && field == "scaledDensity") return _metricsFilled ? scaledDensity : 0.0f;
        if (name == "packageInfo" && field == "versionName") return versionName;
        if (name == "packageInfo" && field == "versionCode") return versionCode;
        throw std::runtime_error(fmt::format("no field {}.{}", name, field));
    }

    platform::PhoneRef New(std::string_view className, platform::PhoneArgs args) override {
        // Logged before the class is checked, so even a refused creation shows up in calls.
        calls.push_back(fmt::format("new {}({})", className, Format(args)));
        if (className == "android.util.DisplayMetrics") return Make("metrics");
        if (className == "android.app.AlertDialog$Builder") return Make("builder");
        // The object is named after its own quoted text, so a string "hi" passed on to a later
        // call is printed there as "hi", just like a plain string argument.
        if (className == "java.lang.String") return Make(fmt::format("\"{}\"", std::get<std::string>(args[0])));
        throw std::runtime_error(fmt::format("no class {}", className));
    }

    platform::PhoneValue Call(platform::PhoneRef target, std::string_view method, platform::PhoneArgs args) override {
        const std::string name = NameOf(target);
        calls.push_back(fmt::format("{}.{}({})", name, method, Format(args)));
        if (name == "activity") {
            // Asking twice gives two references with different numbers but the same name; as the
            // answers depend on the name, both behave alike.
            if (method == "getWindowManager") return Make("windowManager");
            if (method == "getPackageManager") return Make("packageManager");
            if (method == "getPackageName") return packageName;
            if (method == "getFilesDir") return Make("filesDir");
            if (method == "getCacheDir") return Make("cacheDir");
            if (method == "getSystemService" && std::get<std::string>(args[0]) == "vibrator") return Make("vibrator");
            if (method == "getApplicationContext") return Make("appContext");
            if (method == "runOnUiThread") {
                // Only queues a copy of the function; nothing runs here, and the same runnable can
                // be posted again.
                _uiQueue.push_back(_runnables.at(std::get<platform::PhoneRef>(args[0]).id));
                return {};
            }
        }
        if (name == "windowManager" && method == "getDefaultDisplay") return Make("display");
        if (name == "display" && (method == "getRealMetrics" || method == "getMetrics")) {
            _metricsFilled = true;
            return {};
        }
        if (name == "packageManager" && method == "getPackageInfo") return Make("packageInfo");
        // Follows packageName, so the default gives /data/user/0/com.example.fake/files.
        if (name == "filesDir" && method == "getCanonicalPath") return "/data/user/0/" + packageName + "/files";
        if (name == "cacheDir" && method == "getCanonicalPath") return "/data/user/0/" + packageName + "/cache";
        if (name == "locale" && method == "getLanguage") return language;
        if (name == "builder") {
            // Remembers the listener, then falls through to return the builder.
            if (method == "setPositiveButton" || method == "setNegativeButton")
                _buttons[std::get<std::string>(args[0])] = std::get<platform::PhoneRef>(args[1]);
            // Keeps the new dialog, because Click passes it to the listener as the first argument.
            if (method == "show") return _dialog = Make("dialog");
            // Any other builder method is accepted and returns the builder itself, which keeps
            // chained calls going.
            return target;
        }
        if ((name == "vibrator" && method == "vibrate") || (name == "toast" && method == "show")) return {};
        throw std::runtime_error(fmt::format("no method {}.{}", name, method));
    }

    platform::PhoneValue CallStatic(std::string_view className, std::string_view method,
                                    platform::PhoneArgs args) override {
        // The log uses the short class name, while the checks below compare the full one.
        calls.push_back(fmt::format("{}.{}({})", ShortName(className), method, Format(args)));
        if (className == "java.util.Locale" && method == "getDefault") return Make("locale");
        if (className == "android.os.VibrationEffect" && method == "createOneShot") return Make("effect");
        if (className == "android.widget.Toast" && method == "makeText") return Make("toast");
        throw std::runtime_error(fmt::format("no static method {}.{}", className, method));
    }

    // Takes any method name without a check; the explicit signature goes into the log, where a
    // test can compare it.
    platform::PhoneValue CallRaw(platform::PhoneRef target, std::string_view method, std::string_view signature,
                                 platform::PhoneArgs args) override {
        calls.push_back(fmt::format("{}.{}:{}({})", NameOf(target), method, signature, Format(args)));
        return {};
    }

    platform::PhoneValue CallStaticRaw(std::string_view className, std::string_view method, std::string_view signature,
                                       platform::PhoneArgs args) override {
        calls.push_back(fmt::format("{}.{}:{}({})", ShortName(className), method, signature, Format(args)));
        // The result is an effect whatever class and method were named, ready to be passed to
        // vibrate.
        return Make("effect");
    }

    platform::PhoneRef NewProxy(std::string_view interfaceName, ProxyHandler handler) override {
        // Only the package is cut from the interface name, so
        // android.content.DialogInterface$OnClickListener is logged as
        // proxy<DialogInterface$OnClickListener>.
        const platform::PhoneRef ref = Make(fmt::format("proxy<{}>", ShortName(interfaceName)));
        _proxies[ref.id] = std::move(handler);
        return ref;
    }

    platform::PhoneRef NewRunnable(std::function<void()> run) override {
        const platform::PhoneRef ref = Make("runnable");
        // Stored under its number until runOnUiThread looks it up.
        _runnables[ref.id] = std::move(run);
        return ref;
    }

private:
    platform::PhoneRef Make(std::string name) {
        // Counts up before use, so the first number is 1 and 0 is never given out.
        const platform::PhoneRef ref{++_lastId};
        _names[ref.id] = std::move(name);
        return ref;
    }
    const std::string& NameOf(platform::PhoneRef ref) const {
        // Static because the function returns a reference, which must outlive the call.
        static const std::string NULL_NAME = "null";
        if (!ref) return NULL_NAME;
        // Throws for a number this bridge did not issue.
        return _names.at(ref.id);
    }
    static std::string_view ShortName(std::string_view className) {
        // Without a dot the search gives npos, and npos + 1 wraps to 0, so the whole name is kept.
        return className.substr(className.find_last_of('.') + 1);
    }
    // Renders arguments so that their types stay visible: a 64-bit 10 becomes 10L, a 32-bit one
    // 10, the text ten gets quotes, and a list becomes [0,5,100,5]. That lets a test tell two
    // overloads apart from the log alone.
    std::string Format(platform::PhoneArgs args) const {
        std::string text;
        for (const auto& arg : args) {
            if (!text.empty()) text += ", ";
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    // The choice must be made at compile time, since a branch such as NameOf(v)
                    // would not compile for the other types.
                    if constexpr (std::is_same_v<V, std::monostate>)
                        text += "void";
                    else if constexpr (std::is_same_v<V, bool>)
                        text += v ? "true" : "false";
                    else if constexpr (std::is_same_v<V, std::int64_t>)
                        text += fmt::format("{}L", v);
                    else if constexpr (std::is_same_v<V, std::string>)
                        text += fmt::format("\"{}\"", v);
                    else if constexpr (std::is_same_v<V, platform::PhoneRef>)
                        text += NameOf(v);
                    else if constexpr (std::is_same_v<V, std::vector<std::int64_t>>)
                        text += fmt::format("[{}]", fmt::join(v, ","));
                    else
                        text += fmt::format("{}", v);
                },
                arg);
        }
        return text;
    }

    platform::PhoneRef _activity;
    platform::PhoneRef _dialog;
    bool _metricsFilled = false;
    std::uint64_t _lastId = 0;
    // Map entries stay in place when others are added, so a name returned by reference remains
    // valid after further calls to Make.
    std::map<std::uint64_t, std::string> _names;
    std::map<std::uint64_t, ProxyHandler> _proxies;
    std::map<std::uint64_t, std::function<void()>> _runnables;
    std::map<std::string, platform::PhoneRef> _buttons;
    std::vector<std::function<void()>> _uiQueue;
};

}  // namespace clackway::testing
