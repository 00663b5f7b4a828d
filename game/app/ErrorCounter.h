#pragma once
// Counts the error lines logged while it lives: a front end's run fails when any was logged.
#include <string_view>

#include "engine/core/Log.h"

namespace clackway {

class ErrorCounter {
public:
    ErrorCounter()
        : _id(engine::Log::AddSink([this](engine::LogLevel level, std::string_view) {
              if (level == engine::LogLevel::Error) ++_errors;
          })) {}
    ~ErrorCounter() { engine::Log::RemoveSink(_id); }
    ErrorCounter(const ErrorCounter&) = delete;
    ErrorCounter& operator=(const ErrorCounter&) = delete;
    int errors() const { return _errors; }

private:
    int _errors = 0;
    int _id;
};

}  // namespace clackway
