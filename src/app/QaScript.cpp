#include "app/QaScript.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/input/Input.h"

namespace app {
namespace {

using nlohmann::json;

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

bool needNumber(const json& j, const char* key, float& out, std::string& error, int line) {
    if (!j.contains(key) || !j[key].is_number())
        return fail(error, line, std::string("needs a number \"") + key + "\"");
    out = j[key].get<float>();
    if (!std::isfinite(out))
        return fail(error, line, std::string("\"") + key + "\" is not finite");
    return true;
}

bool parseLine(const std::string& text, int line, QaAction& a, std::string& error) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return fail(error, line, "not a JSON object");
    float at = 0.0f;
    if (!needNumber(j, "at", at, error, line))
        return false;
    if (at < 0.0f)
        return fail(error, line, "\"at\" is negative");
    a.line = line;
    a.at = at;
    std::string kind;
    if (!needString(j, "do", kind, error, line))
        return false;
    using K = QaAction::Kind;
    // A pointer off the UI (on the world) has no path: press and drag give it screen pixels
    // x, y, and release leaves the path out.
    if (kind == "release" && !j.contains("path")) {
        a.kind = K::Release;
        return true;
    }
    if ((kind == "press" || kind == "drag") && !j.contains("path") && j.contains("x")) {
        a.kind = kind == "drag" ? K::Drag : K::Press;
        return needNumber(j, "x", a.dx, error, line) && needNumber(j, "y", a.dy, error, line);
    }
    if (kind == "click" || kind == "release") {
        a.kind = kind == "click" ? K::Click : K::Release;
        return needString(j, "path", a.path, error, line);
    }
    if (kind == "drag" || kind == "press") {
        a.kind = kind == "drag" ? K::Drag : K::Press;
        if (!needString(j, "path", a.path, error, line))
            return false;
        // A press may leave out the offset (the centre); a drag needs one.
        if (kind == "press" && !j.contains("dx") && !j.contains("dy"))
            return true;
        return needNumber(j, "dx", a.dx, error, line) && needNumber(j, "dy", a.dy, error, line);
    }
    if (kind == "key") {
        a.kind = K::Key;
        if (!needString(j, "key", a.key, error, line) ||
            !needNumber(j, "for", a.duration, error, line))
            return false;
        if (sw::Input::keyFromName(a.key) == SDLK_UNKNOWN)
            return fail(error, line, "unknown key name \"" + a.key + "\"");
        if (a.duration < 0.0f)
            return fail(error, line, "\"for\" is negative");
        return true;
    }
    if (kind == "axis") {
        a.kind = K::Axis;
        if (!needString(j, "name", a.name, error, line) ||
            !needNumber(j, "value", a.value, error, line) ||
            !needNumber(j, "for", a.duration, error, line))
            return false;
        if (a.duration < 0.0f)
            return fail(error, line, "\"for\" is negative");
        return true;
    }
    if (kind == "host") {
        a.kind = K::Host;
        return needString(j, "object", a.object, error, line) &&
               needString(j, "op", a.op, error, line) && needString(j, "arg", a.arg, error, line);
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
    QaScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        QaAction a;
        if (!parseLine(line, number, a, error))
            return std::nullopt;
        script.actions_.push_back(std::move(a));
    }
    std::stable_sort(script.actions_.begin(), script.actions_.end(),
                     [](const QaAction& x, const QaAction& y) { return x.at < y.at; });
    return script;
}

std::optional<QaScript> QaScript::load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read script '" + file + "'";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), error);
}

}  // namespace app
