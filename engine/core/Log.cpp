/*
 * Sends each line to one spdlog logger, which writes to standard error and any opened file, and
 * then to the registered sinks. The logger, the sink table and the mutex live in one state object
 * built on first use, so logging works even during static initialisation. LogCapture is a sink
 * that registers itself on construction and removes itself on destruction.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::shared_ptr<spdlog::logger> logger;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool consoleEnabled = true;

    LogState() {
        logger = std::make_shared<spdlog::logger>("clackway", console);
        logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
        logger->set_level(std::getenv("CLACKWAY_LOG_DEBUG") ? spdlog::level::debug : spdlog::level::info);
        // Warnings and errors are flushed at once; lower levels may wait in a file's buffer.
        logger->flush_on(spdlog::level::warn);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return spdlog::level::info;
}

}  // namespace

// Sinks run while the mutex is held, so a sink must not log or add or remove sinks. The level set
// on the logger does not filter what sinks receive.
void Log::Write(LogLevel level, std::string_view message) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Passing the message as an argument keeps braces in it from being parsed as a format.
    state.logger->log(ToSpd(level), "{}", message);
    for (auto& [id, sink] : state.sinks) sink(level, message);
}

void Log::OpenFile(const std::string& folder) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // A folder error is not thrown here; opening the file then fails and is reported below.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    try {
        auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(folder + "/clackway.log", 1024 * 1024, 3);
        state.logger->sinks().push_back(file);
    } catch (const spdlog::spdlog_ex& e) {
        // Goes straight to the logger because Write would lock the mutex already held here.
        state.logger->warn("cannot open the log file in {}: {}", folder, e.what());
    }
}

void Log::SetLevel(LogLevel level) { State().logger->set_level(ToSpd(level)); }

void Log::SetConsoleEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.consoleEnabled = enabled;
    // Only the console sink is switched, so a log file and added sinks still get their lines.
    state.console->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

int Log::AddSink(Sink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    const int id = state.nextId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.erase(id);
}

LogCapture::LogCapture()
    : _id(Log::AddSink([this](LogLevel level, std::string_view text) { _lines.push_back({level, std::string(text)}); })) {}

LogCapture::~LogCapture() { Log::RemoveSink(_id); }

// Matches the whole text of a line, not a part of it.
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& line : _lines)
        if (line.level == level && line.text == text) return true;
    return false;
}

}  // namespace engine
