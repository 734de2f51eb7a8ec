/*
 * Sends log lines to stderr and to the registered sinks, all through one shared state. LogCapture
 * is such a sink: it registers itself when constructed, gathers lines, and unregisters when
 * destroyed.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace sw {
namespace {

struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    LogLevel stderrLevel = LogLevel::Info;
    bool stderrEnabled = true;
};

LogState& state() {
    // Built on first use, so logging also works from the static initializers of other source
    // files.
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::write(LogLevel level, std::string_view line) {
    LogState& s = state();
    // The switch and the level limit only stderr; sinks get lines of each level, and errors are
    // printed regardless.
    if ((s.stderrEnabled && level >= s.stderrLevel) || level == LogLevel::Error) {
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(line.size()),
                     line.data());
    }
    // Copy so a sink may add or remove sinks while being called.
    auto sinks = s.sinks;
    // The map is ordered by id and ids only grow, so sinks run in the order they were added.
    for (auto& [id, sink] : sinks)
        sink(level, line);
}

int Log::addSink(Sink sink) {
    LogState& s = state();
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    state().sinks.erase(id);
}

void Log::setStderrLevel(LogLevel minimum) {
    state().stderrLevel = minimum;
}

void Log::setStderrEnabled(bool enabled) {
    state().stderrEnabled = enabled;
}

LogCapture::LogCapture() {
    sinkId_ = Log::addSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() {
    Log::removeSink(sinkId_);
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

int LogCapture::count(std::string_view text) const {
    int n = 0;
    // Counts lines, not occurrences: a line holding the text twice adds one.
    for (const auto& line : lines_)
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}

}  // namespace sw
