#pragma once
// The program's one log: standard error plus, once a data folder is known, a rotating file in it.
// Tests can attach a capture sink to read back exact lines.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel : int { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    template <typename... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Debug(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
    }

    // Adds a rotating log file in the given folder (created if missing); later lines go there too.
    static void OpenFile(const std::string& folder);
    // Lines below this level are dropped (default: Info; Debug when CLACKWAY_LOG_DEBUG is set).
    static void SetLevel(LogLevel level);
    // Silences standard error (tests that provoke errors on purpose keep the output readable).
    static void SetConsoleEnabled(bool enabled);

    using Sink = std::function<void(LogLevel, std::string_view)>;
    // Every line is also handed to the sink, until the returned id is removed.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every log line while it lives; for tests.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return _lines; }
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    int _id;
    std::vector<Line> _lines;
};

}  // namespace engine
