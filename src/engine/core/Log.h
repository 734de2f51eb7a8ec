#pragma once
// The engine's log. The game's diagnostics are log lines; tests capture them with LogCapture.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // Writes one line to every sink (stderr by default).
    static void write(LogLevel level, std::string_view line);

    // Concatenates the arguments with operator<< into one line.
    template <class... Args>
    static void info(Args&&... args) {
        write(LogLevel::Info, join(std::forward<Args>(args)...));
    }
    template <class... Args>
    static void warning(Args&&... args) {
        write(LogLevel::Warning, join(std::forward<Args>(args)...));
    }
    template <class... Args>
    static void error(Args&&... args) {
        write(LogLevel::Error, join(std::forward<Args>(args)...));
    }

    // Adds a sink; returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);
    // Whether the default stderr sink prints lines of this level (errors always print).
    static void setStderrLevel(LogLevel minimum);
    static void setStderrEnabled(bool enabled);

    template <class... Args>
    static std::string join(Args&&... args) {
        std::ostringstream out;
        (out << ... << std::forward<Args>(args));
        return out.str();
    }
};

// Collects every line written while it exists.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    int sinkId_ = -1;
};

}  // namespace sw
