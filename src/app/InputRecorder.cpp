#include "app/InputRecorder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace app {
namespace fs = std::filesystem;

namespace {

// The text of a JSON string.
std::string quoted(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Shortest text that reads back as the same float.
std::string floatText(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string fixedText(double v, int digits) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
    std::string s(buf, r.ptr);
    // "-0.00" would read as zero anyway; keep the text plain.
    if (s.front() == '-' &&
        std::all_of(s.begin() + 1, s.end(), [](char c) { return c == '0' || c == '.'; }))
        s.erase(0, 1);
    return s;
}

double readDouble(const std::string& s) {
    double v = 0.0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// The centre of a UI element on screen, as the QA runner computes it.
sw::Vector2 centreOf(sw::RectTransform& rt) {
    sw::Vector3 c[4];
    rt.getWorldCorners(c);
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

}  // namespace

std::string InputRecorder::checkPath(
    const std::string& file, const std::vector<std::pair<std::string, std::string>>& others) {
    const std::string name = "--record '" + file + "'";
    if (file.empty())
        return "--record wants a file name";
    std::error_code ec;
    if (fs::is_directory(file, ec))
        return name + " is a folder, not a file";
    for (const auto& [option, other] : others) {
        if (other.empty())
            continue;
        const bool same = fs::exists(file, ec) && fs::exists(other, ec)
                              ? fs::equivalent(file, other, ec)
                              : fs::weakly_canonical(file, ec) == fs::weakly_canonical(other, ec);
        if (same)
            return name + " is the " + option + " file of this run; choose another file";
    }
    fs::path dir = fs::absolute(file, ec).parent_path();
    if (!fs::is_directory(dir, ec))
        return name + ": the folder '" + dir.string() + "' does not exist";
    if (::access(dir.c_str(), W_OK) != 0)
        return name + ": the folder '" + dir.string() + "' cannot be written (" +
               std::strerror(errno) + ")";
    if (fs::exists(file, ec) && ::access(file.c_str(), W_OK) != 0)
        return name + " cannot be overwritten (" + std::string(std::strerror(errno)) + ")";
    return {};
}

std::vector<std::string> InputRecorder::replayHeader(const Options& o) {
    std::string start = o.scene >= 0  ? " --scene " + std::to_string(o.scene)
                        : o.level > 0 ? " --level " + std::to_string(o.level)
                                      : std::string();
    if (o.scene >= 0 && o.level > 0)
        start = " --level " + std::to_string(o.level) + start;
    std::string seconds = floatText(o.frameDt);
    // The screen the run started on: the UI is laid out, and presses off it placed, on it.
    std::string size = " --size " + std::to_string(sw::Screen::width()) + "x" +
                       std::to_string(sw::Screen::height());
    return {"Inputs recorded by sitework --record; the same run again:",
            "  sitework --headless --frame-dt " + seconds + " --seed " + std::to_string(o.seed) +
                start + size + " --ads " + std::to_string(o.adsMode) +
                " --data-dir <a copy of the saves this run started from> --script <this file>"};
}

InputRecorder::InputRecorder(std::string file, std::vector<std::string> header)
    : file_(std::move(file)), header_(std::move(header)) {}

std::string InputRecorder::decimal(double lo, double hi, const std::function<bool(double)>& ok) {
    // Scripts read numbers as floats; a later reader may keep doubles: both must pass.
    auto passes = [&](const std::string& s) {
        double d = readDouble(s);
        return ok(static_cast<double>(static_cast<float>(d))) && ok(d);
    };
    for (int digits = 0; digits <= 9; ++digits) {
        const double scale = std::pow(10.0, digits);
        const double step = 1.0 / scale;
        const double below = std::floor(hi * scale) / scale;
        const double above = std::ceil(lo * scale) / scale;
        const double mid = std::round((lo + hi) * 0.5 * scale) / scale;
        for (double c : {below, above, mid, below - step, above + step}) {
            std::string s = fixedText(c, digits);
            if (passes(s))
                return s;
        }
    }
    for (double v : {lo, hi}) {
        std::string s = floatText(static_cast<float>(v));
        if (passes(s))
            return s;
    }
    return floatText(static_cast<float>(hi));
}

void InputRecorder::warnOnce(const std::string& what) {
    if (warned_.insert(what).second)
        sw::Log::warning("recording: ", what);
}

void InputRecorder::add(Entry e) {
    e.order = order_++;
    entries_.push_back(std::move(e));
}

void InputRecorder::beginFrame() {
    const long long frame = sw::Time::frameCount();
    while (static_cast<long long>(times_.size()) <= frame) {
        times_.push_back(sw::Time::unscaledTime());
        dts_.push_back(sw::Time::unscaledDeltaTime());
    }
    recordKeys(frame);
    recordPointers(frame);
    recordAxes(frame);
    targetsBefore_ = raycastTargets();
}

std::map<uint64_t, sw::Vector2> InputRecorder::raycastTargets() {
    std::map<uint64_t, sw::Vector2> out;
    for (sw::Canvas* c : sw::Canvas::rootCanvases())
        sw::UiSystem::walk(*c, [&](sw::Graphic& g, float, bool raycastable) {
            if (raycastable && g.raycastTarget)
                out[g.gameObject().instanceId()] = centreOf(g.rectTransform());
        });
    return out;
}

void InputRecorder::scriptAction(const QaAction& a) {
    if (a.kind == QaAction::Kind::Host)
        add({Kind::Host, sw::Time::frameCount(), -1, 0, a.object, a.op, a.arg});
    if (a.kind == QaAction::Kind::Save) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int32_t>)
                    add({Kind::Save, sw::Time::frameCount(), -1, 0, a.saveKey, "int",
                         std::to_string(v)});
                else if constexpr (std::is_same_v<T, float>)
                    add({Kind::Save, sw::Time::frameCount(), -1, 0, a.saveKey, "float",
                         floatText(v)});
                else
                    add({Kind::Save, sw::Time::frameCount(), -1, 0, a.saveKey, "text", quoted(v)});
            },
            a.saveValue);
    }
}

void InputRecorder::recordKeys(long long frame) {
    // Ups first: a key let go and pressed again in one frame ends one hold and starts another.
    for (SDL_Keycode k : sw::Input::keysUpThisFrame()) {
        auto it = heldKeys_.find(k);
        if (it == heldKeys_.end())
            continue;
        entries_[it->second].end = frame;
        heldKeys_.erase(it);
    }
    for (SDL_Keycode k : sw::Input::keysDownThisFrame()) {
        std::string name = SDL_GetKeyName(k);
        // Only keys a script can name again are kept.
        if (name.empty() || SDL_GetKeyFromName(name.c_str()) != k) {
            warnOnce("a key without a name (code " + std::to_string(k) + ") is not recorded");
            continue;
        }
        heldKeys_[k] = entries_.size();
        add({Kind::Key, queuedIn(frame), -1, 0, name, {}, {}});
    }
    if (sw::Input::getMouseButtonDown(1) || sw::Input::getMouseButtonDown(2))
        warnOnce("the right and middle mouse buttons are not recorded");
}

void InputRecorder::recordPointers(long long frame) {
    const long long act = queuedIn(frame);
    std::set<int> seen;
    for (const sw::Touch& t : sw::Input::touches()) {
        seen.insert(t.fingerId);
        if (t.phase == sw::TouchPhase::Began) {
            // The element the event system gives the press to: the topmost raycast target.
            // A press off the UI (on the world) has no path and is placed in screen pixels:
            // its "element" is the screen, centred at the origin.
            sw::GameObject* hit = sw::EventSystem::current().raycast(t.position);
            auto* rt = hit ? hit->getComponent<sw::RectTransform>() : nullptr;
            std::string path = rt ? hit->path() : std::string();
            // An element that appeared or moved since the runner's turn (a dialog opening
            // under the finger), or whose path names another object first, is not there for a
            // replay to find: the press is kept at its screen position, where the event system
            // finds the same element.
            if (rt) {
                auto before = targetsBefore_.find(hit->instanceId());
                sw::Vector2 now = centreOf(*rt);
                if (before == targetsBefore_.end() || before->second.x != now.x ||
                    before->second.y != now.y || sw::GameObject::find(path) != hit) {
                    path.clear();
                    rt = nullptr;
                }
            }
            if (pressedPaths_.count(path)) {
                warnOnce(path.empty() ? "a second finger off the UI is not recorded"
                                      : "a second finger on \"" + path + "\" is not recorded");
                continue;
            }
            Finger f{path, rt ? centreOf(*rt) : sw::Vector2{}};
            fingers_[t.fingerId] = f;
            pressedPaths_.insert(path);
            sw::Vector2 d = t.startPosition - f.centre;
            add({Kind::Press, act, -1, 0, path, {}, {}, d.x, d.y});
            if (t.position.x != t.startPosition.x || t.position.y != t.startPosition.y) {
                d = t.position - f.centre;
                add({Kind::Drag, act, -1, 0, path, {}, {}, d.x, d.y});
            }
            continue;
        }
        auto it = fingers_.find(t.fingerId);
        if (it == fingers_.end())
            continue;
        const Finger& f = it->second;
        if (t.deltaPosition.x != 0.0f || t.deltaPosition.y != 0.0f) {
            sw::Vector2 d = t.position - f.centre;
            add({Kind::Drag, act, -1, 0, f.path, {}, {}, d.x, d.y});
        }
        if (t.phase == sw::TouchPhase::Ended || t.phase == sw::TouchPhase::Canceled) {
            add({Kind::Release, act, -1, 0, f.path, {}, {}});
            pressedPaths_.erase(f.path);
            fingers_.erase(it);
        }
    }
    // Fingers that vanished without an end (input reset) are lifted.
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        add({Kind::Release, act, -1, 0, it->second.path, {}, {}});
        pressedPaths_.erase(it->second.path);
        it = fingers_.erase(it);
    }
}

void InputRecorder::recordAxes(long long frame) {
    // The value each held axis reads this frame.
    std::map<std::string, float> now;
    for (const auto& [name, value] : sw::Input::axisOverrides())
        now[name] = value;
    // A gamepad's sticks and triggers, held under SDL's names for the pad's axes: the named
    // axes read them as the pad, and controls that follow only their on-screen joystick do not.
    if (sw::Input::gamepadCount() > 0) {
        for (int i = 0; i < SDL_CONTROLLER_AXIS_MAX; ++i) {
            const auto axis = static_cast<SDL_GameControllerAxis>(i);
            const std::string name = SDL_GameControllerGetStringForAxis(axis);
            if (!now.count(name) && sw::Input::gamepadAxis(axis) != 0.0f)
                now[name] = sw::Input::gamepadAxis(axis);
        }
    }
    if (sw::Input::mouseScrollDelta().y != 0.0f && !now.count("Mouse ScrollWheel"))
        now["Mouse ScrollWheel"] = sw::Input::getAxis("Mouse ScrollWheel");

    for (auto it = heldAxes_.begin(); it != heldAxes_.end();) {
        auto n = now.find(it->first);
        if (n != now.end() && n->second == entries_[it->second].x) {
            ++it;
            continue;
        }
        entries_[it->second].end = frame - 1;
        it = heldAxes_.erase(it);
    }
    for (const auto& [name, value] : now) {
        if (heldAxes_.count(name))
            continue;
        heldAxes_[name] = entries_.size();
        add({Kind::Axis, frame, -1, 0, name, {}, {}, value});
    }
}

std::string InputRecorder::atText(long long k) const {
    const std::vector<double>& t = times_;
    return decimal(t[k - 1], t[k],
                   [&](double v) { return v >= 0.0 && v <= t[k] && (k == 1 || v > t[k - 1]); });
}

std::string InputRecorder::keyFor(const Entry& e, long long last) const {
    const std::vector<double>& t = times_;
    const double start = t[e.act];
    if (e.end < 0) {
        // Still held at the end: the release must not come before the quit.
        const double lo = t[last] - start;
        return decimal(lo, lo + 1.0, [&](double f) { return f >= 0.0 && start + f > t[last]; });
    }
    // The runner checks a release from the frame after the press on, and lets it go in the
    // first frame whose time reaches press + for; Input applies it one frame later.
    const long long r = std::max(queuedIn(e.end), e.act + 1);
    return decimal(t[r - 1] - start, t[r] - start, [&](double f) {
        return f >= 0.0 && start + f <= t[r] && (r == e.act + 1 || start + f > t[r - 1]);
    });
}

std::string InputRecorder::axisFor(const Entry& e, long long last) const {
    const long long a = e.act;
    const long long b = e.end < 0 ? last : e.end;
    const bool ends = e.end >= 0 && b + 1 <= last;
    // Input counts the hold down by each frame's time from the frame after it was set and drops
    // it once below zero: it must last through frame b and be gone in frame b + 1.
    auto ok = [&](double f) {
        if (f < 0.0)
            return false;
        float remaining = static_cast<float>(f);
        for (long long k = a + 1; k <= b; ++k) {
            remaining -= dts_[k];
            if (remaining < 0.0f)
                return false;
        }
        return !ends || remaining - dts_[b + 1] < 0.0f;
    };
    const double lo = times_[b] - times_[a];
    const double hi = ends ? times_[b + 1] - times_[a] : lo + 1.0;
    return decimal(lo, hi, ok);
}

std::string InputRecorder::text() const {
    const long long last = static_cast<long long>(times_.size()) - 1;
    std::vector<const Entry*> sorted;
    for (const Entry& e : entries_)
        sorted.push_back(&e);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry* x, const Entry* y) {
        return x->act != y->act ? x->act < y->act : x->order < y->order;
    });
    std::string out;
    for (const std::string& h : header_)
        out += "# " + h + "\n";
    // The offset that puts the pointer exactly where it was, from the element's centre.
    auto coordinate = [](float v) {
        return decimal(v, v, [v](double read) { return static_cast<float>(read) == v; });
    };
    for (const Entry* p : sorted) {
        const Entry& e = *p;
        if (e.act > last)
            continue;  // posted in a frame that never began its recording (cannot happen)
        std::string line = "{\"at\": " + atText(e.act) + ", \"do\": ";
        switch (e.kind) {
            case Kind::Key:
                line += "\"key\", \"key\": " + quoted(e.a) + ", \"for\": " + keyFor(e, last);
                break;
            case Kind::Press:
            case Kind::Drag:
                line += e.kind == Kind::Press ? "\"press\"" : "\"drag\"";
                if (e.a.empty())
                    line += ", \"x\": " + coordinate(e.x) + ", \"y\": " + coordinate(e.y);
                else if (e.kind == Kind::Drag || e.x != 0.0f || e.y != 0.0f)
                    line += ", \"path\": " + quoted(e.a) + ", \"dx\": " + coordinate(e.x) +
                            ", \"dy\": " + coordinate(e.y);
                else  // a press at the centre reads as the plain form
                    line += ", \"path\": " + quoted(e.a);
                break;
            case Kind::Release:
                line += "\"release\"";
                if (!e.a.empty())
                    line += ", \"path\": " + quoted(e.a);
                break;
            case Kind::Axis:
                line += "\"axis\", \"name\": " + quoted(e.a) + ", \"value\": " + floatText(e.x) +
                        ", \"for\": " + axisFor(e, last);
                break;
            case Kind::Save:
                line += "\"save\", \"key\": " + quoted(e.a) + ", " + quoted(e.b) + ": " + e.c;
                break;
            case Kind::Host:
                line += "\"host\", \"object\": " + quoted(e.a) + ", \"op\": " + quoted(e.b) +
                        ", \"arg\": " + quoted(e.c);
                break;
        }
        out += line + "}\n";
    }
    out += "{\"at\": " + (last > 0 ? atText(last) : std::string("0")) + ", \"do\": \"quit\"}\n";
    return out;
}

bool InputRecorder::finish() {
    if (finished_)
        return error_.empty();
    finished_ = true;
    const std::string body = text();
    const std::string temp = file_ + ".part";
    errno = 0;
    {
        std::ofstream out(temp, std::ios::trunc | std::ios::binary);
        out << body;
        out.flush();
        if (out) {
            out.close();
            if (out) {
                std::error_code ec;
                fs::rename(temp, file_, ec);
                if (!ec)
                    return true;
                error_ = "cannot write the recording '" + file_ + "': " + ec.message();
            }
        }
    }
    if (error_.empty())
        error_ = "cannot write the recording '" + file_ + "'" +
                 (errno ? std::string(": ") + std::strerror(errno) : std::string());
    std::error_code ignored;
    fs::remove(temp, ignored);
    sw::Log::error(error_);
    return false;
}

}  // namespace app
