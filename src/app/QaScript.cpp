/*
 * Turns JSON lines into a list of timed actions and gives up on the whole script at the first bad
 * line. Text from a file is read under size limits and then takes the same path as text passed in
 * directly: split into lines, each checked and turned into one action, then sorted by time. The
 * checking helpers return false only after writing the error, so their results can be chained and
 * returned as they are. A caller gets either a complete, ordered script or nothing.
 */
#include "app/QaScript.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/input/Input.h"

namespace app {
namespace {

using nlohmann::json;

// The constant false lets a caller report and leave in one statement, `return fail(...)`.
bool fail(std::string& error, int line, const std::string& what) {
    error = "script line " + std::to_string(line) + ": " + what;
    return false;
}

bool needString(const json& j, const char* key, std::string& out, std::string& error, int line) {
    if (!j.contains(key) || !j[key].is_string())
        return fail(error, line, std::string("needs a text \"") + key + "\"");
    out = j[key].get<std::string>();
    return true;
}

// The cast drops the decimals that to_string prints for a double: 24 * 3600 gives "86400 s", not
// "86400.000000 s".
std::string limitText() {
    return std::to_string(static_cast<long>(QaScript::kMaxSeconds)) + " s";
}

// Checks a duration field after it was read.
bool checkDuration(float seconds, std::string& error, int line) {
    // NaN would pass both comparisons here; needNumber has refused it before this is called.
    if (seconds < 0.0f)
        return fail(error, line, "\"for\" is negative");
    if (seconds > QaScript::kMaxSeconds)
        return fail(error, line, "\"for\" is beyond the limit of " + limitText());
    return true;
}

bool needNumber(const json& j, const char* key, float& out, std::string& error, int line) {
    if (!j.contains(key) || !j[key].is_number())
        return fail(error, line, std::string("needs a number \"") + key + "\"");
    out = j[key].get<float>();
    // Tested after the narrowing to float: 1e39 is finite as a JSON double but becomes infinite as
    // a float.
    if (!std::isfinite(out))
        return fail(error, line, std::string("\"") + key + "\" is not finite");
    return true;
}

bool parseLine(const std::string& text, int line, QaAction& a, std::string& error) {
    // With exceptions off, malformed text comes back as a discarded value instead of throwing.
    // Valid JSON of another shape, such as [1], is refused by the object test.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return fail(error, line, "not a JSON object");
    float at = 0.0f;
    if (!needNumber(j, "at", at, error, line))
        return false;
    if (at < 0.0f)
        return fail(error, line, "\"at\" is negative");
    if (at > QaScript::kMaxSeconds)
        return fail(error, line, "\"at\" is beyond the limit of " + limitText());
    a.line = line;
    a.at = at;
    std::string kind;
    if (!needString(j, "do", kind, error, line))
        return false;
    using K = QaAction::Kind;
    if (kind == "click" || kind == "press" || kind == "release") {
        a.kind = kind == "click" ? K::Click : kind == "press" ? K::Press : K::Release;
        return needString(j, "path", a.path, error, line);
    }
    if (kind == "key") {
        a.kind = K::Key;
        if (!needString(j, "key", a.key, error, line) ||
            !needNumber(j, "for", a.duration, error, line))
            return false;
        // The looked-up key code is not kept, only the name. The lookup is here so a misspelt key
        // fails at load time with its line number rather than in the middle of a run.
        if (sw::Input::keyFromName(a.key) == SDLK_UNKNOWN)
            return fail(error, line, "unknown key name \"" + a.key + "\"");
        return checkDuration(a.duration, error, line);
    }
    if (kind == "axis") {
        a.kind = K::Axis;
        if (!needString(j, "name", a.name, error, line) ||
            !needNumber(j, "value", a.value, error, line) ||
            !needNumber(j, "for", a.duration, error, line))
            return false;
        return checkDuration(a.duration, error, line);
    }
    if (kind == "host") {
        a.kind = K::Host;
        return needString(j, "object", a.object, error, line) &&
               needString(j, "op", a.op, error, line) && needString(j, "arg", a.arg, error, line);
    }
    if (kind == "save") {
        a.kind = K::Save;
        if (!needString(j, "key", a.saveKey, error, line))
            return false;
        // Each contains() counts as 0 or 1, so {"int": 1, "text": "a"} gives 2 and is refused, as
        // is a save with no value at all.
        const int given = j.contains("int") + j.contains("float") + j.contains("text");
        if (given != 1)
            return fail(error, line, "save needs exactly one of \"int\", \"float\", \"text\"");
        if (j.contains("int")) {
            // The JSON library stores non-negative integers as unsigned and negative ones as
            // signed, so each kind has its own range test. Reading 18446744073709551615 as int64_t
            // first would turn it into -1 and let it through. A value written 5.0 is a float and
            // is refused.
            const json& v = j["int"];
            if (!v.is_number_integer() ||
                (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t{INT32_MAX}) ||
                (!v.is_number_unsigned() &&
                 (v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)))
                return fail(error, line, "\"int\" is not a 32-bit whole number");
            // The cast to int32_t picks the variant's integer alternative; the branches below pick
            // float and string in the same way.
            a.saveValue = static_cast<int32_t>(v.get<int64_t>());
        } else if (j.contains("float")) {
            float f = 0.0f;
            if (!needNumber(j, "float", f, error, line))
                return false;
            a.saveValue = f;
        } else {
            std::string t;
            if (!needString(j, "text", t, error, line))
                return false;
            a.saveValue = std::move(t);
        }
        return true;
    }
    if (kind == "dump") {
        a.kind = K::Dump;
        return true;
    }
    if (kind == "screenshot") {
        a.kind = K::Screenshot;
        return needString(j, "path", a.path, error, line);
    }
    if (kind == "quit") {
        a.kind = K::Quit;
        return true;
    }
    return fail(error, line, "unknown action \"" + kind + "\"");
}

}  // namespace

std::optional<QaScript> QaScript::parse(const std::string& text, std::string& error) {
    // Repeated from load because this function can also be called with text that never came from a
    // file.
    if (text.size() > kMaxBytes) {
        error = "script is larger than the limit of " + std::to_string(kMaxBytes >> 20) + " MiB";
        return std::nullopt;
    }
    QaScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and '#' lines are skipped, so the numbers in errors match those in
        // an editor.
        ++number;
        if (line.size() > kMaxLineBytes) {
            fail(error, number,
                 "longer than the limit of " + std::to_string(kMaxLineBytes >> 10) + " KiB");
            return std::nullopt;
        }
        // '\r' is in the set so that an empty line with Windows line ends still counts as blank. A
        // '#' may follow indentation.
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        QaAction a;
        if (!parseLine(line, number, a, error))
            return std::nullopt;
        script.actions_.push_back(std::move(a));
    }
    // Must be stable: lines at 3, 1 and 3 seconds run as 1, then the first 3, then the second,
    // which a plain sort would not promise.
    std::stable_sort(script.actions_.begin(), script.actions_.end(),
                     [](const QaAction& x, const QaAction& y) { return x.at < y.at; });
    // Text with no actions in it gives an empty script, not an error.
    return script;
}

std::optional<QaScript> QaScript::load(const std::string& file, std::string& error) {
    const std::string name = "script '" + file + "'";
    std::error_code ec;
    // Opening a folder for reading can succeed and fail only at the first read, so it is refused
    // here with a clearer message. A missing file gives false and is reported by open below.
    if (std::filesystem::is_directory(file, ec)) {
        error = name + " is a folder, not a file";
        return std::nullopt;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + name + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // Reads in blocks and stops at the first limit it passes, so an endless source (a device,
    // a pipe that never closes its end aside) costs at most one limit's worth of memory.
    std::string text;
    size_t lineStart = 0;
    int lineNumber = 1;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before any data arrived; nothing is lost by trying again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // The message is built before close, which may change errno.
            error = "cannot read " + name + ": " + std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        for (ssize_t i = 0; i < n; ++i) {
            text.push_back(buf[i]);
            if (buf[i] == '\n') {
                // The newline is already appended, so this is the index of the next line's first
                // byte, and size minus lineStart is the current line's length. A line of exactly
                // kMaxLineBytes passes.
                lineStart = text.size();
                ++lineNumber;
            } else if (text.size() - lineStart > kMaxLineBytes) {
                error = name + " line " + std::to_string(lineNumber) +
                        " is longer than the limit of " + std::to_string(kMaxLineBytes >> 10) +
                        " KiB";
                ::close(fd);
                return std::nullopt;
            }
        }
        // Tested once per block, so the text can exceed the limit by up to one buffer before it is
        // refused.
        if (text.size() > kMaxBytes) {
            error =
                name + " is larger than the limit of " + std::to_string(kMaxBytes >> 20) + " MiB";
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return parse(text, error);
}

}  // namespace app
