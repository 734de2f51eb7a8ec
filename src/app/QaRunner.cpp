/*
 * Plays a list of timed actions against the engine, sending pointers, keys and axes through Input
 * and other actions to the host bridge, the store, the dump file or the engine. At each frame
 * start beginFrame() runs the releases that are due, then hands the due actions to run(). Clicks
 * and key holds leave their second half in releases_. The first error stays in error_ and stops
 * all further playing.
 */
#include "app/QaRunner.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/HostBridge.h"
#include "engine/store/Store.h"
#include "engine/ui/RectTransform.h"

namespace app {

QaRunner::QaRunner(QaScript script, std::string dumpFile,
                   std::function<bool(const std::string&)> screenshot)
    : script_(std::move(script)),
      dumpFile_(std::move(dumpFile)),
      screenshot_(std::move(screenshot)) {
    if (!dumpFile_.empty()) {
        errno = 0;
        dump_.open(dumpFile_, std::ios::trunc);
        // Only records the error, without asking for a quit, so the caller has to look at failed()
        // after construction.
        if (!dump_)
            error_ = "cannot write dump file '" + dumpFile_ + "'" + errnoText();
    }
}

std::string QaRunner::errnoText() {
    // Callers set errno to 0 before the stream operation, so an older, unrelated failure is not
    // reported; at 0 the text is empty.
    return errno ? std::string(": ") + std::strerror(errno) : std::string();
}

std::string QaRunner::checkFiles(const std::string& script, const std::string& dump) {
    if (dump.empty())
        return {};
    namespace fs = std::filesystem;
    std::error_code ec;
    // Writing the dump over the script would destroy the script the run is playing.
    const bool same = fs::exists(dump, ec)
                          ? fs::equivalent(dump, script, ec)
                          : fs::weakly_canonical(dump, ec) == fs::weakly_canonical(script, ec);
    if (same)
        return "--dump '" + dump + "' names the script itself; choose another file";
    return {};
}

void QaRunner::fail(const QaAction& a, const std::string& what) {
    // The first failure is the one reported; later ones are dropped.
    if (!error_.empty())
        return;
    error_ = "script line " + std::to_string(a.line) + ": " + what;
    sw::Log::error(error_);
    sw::Engine::instance().requestQuit();
}

void QaRunner::beginFrame() {
    if (failed())
        return;
    const double now = sw::Time::unscaledTime();
    // Releases first: a click's pointer-up lands one frame after its down.
    std::vector<Release> due;
    // Due releases leave the list before any of them runs, so the list is not being walked while
    // they execute.
    for (auto it = releases_.begin(); it != releases_.end();) {
        if (it->at <= now) {
            due.push_back(std::move(*it));
            it = releases_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& r : due)
        r.fn();
    const auto& actions = script_.actions();
    // Actions run in list order, and one that is not yet due holds back those after it. With
    // frames at 0.09 and 0.11, an action at 0.10 runs in the second.
    while (next_ < actions.size() && actions[next_].at <= now && !failed()) {
        if (!run(actions[next_]))
            return;
        ++next_;
    }
}

bool QaRunner::uiCentre(const QaAction& a, sw::Vector2& screen) {
    sw::GameObject* g = sw::GameObject::find(a.path);
    if (!g) {
        fail(a, "no active object at path \"" + a.path + "\"");
        return false;
    }
    auto* rt = g->getComponent<sw::RectTransform>();
    if (!rt) {
        fail(a, "\"" + a.path + "\" is not a UI element");
        return false;
    }
    sw::Vector3 c[4];
    rt->getWorldCorners(c);
    // Corners 0 and 2 are taken as opposite: (100, 40) and (300, 80) give (200, 60).
    screen = {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    return true;
}

bool QaRunner::run(const QaAction& a) {
    using K = QaAction::Kind;
    const double now = sw::Time::unscaledTime();
    switch (a.kind) {
        case K::Click: {
            sw::Vector2 p;
            if (!uiCentre(a, p))
                return false;
            int handle = sw::Input::pointerDown(p);
            // Already due, but this frame's releases have been run, so it waits for the next
            // frame.
            releases_.push_back({now, [handle] { sw::Input::pointerUp(handle); }});
            return true;
        }
        case K::Press: {
            sw::Vector2 p;
            if (!uiCentre(a, p))
                return false;
            // A second press on the same path lifts the first pointer, whose handle would
            // otherwise be overwritten and lost.
            if (heldPointers_.count(a.path))
                sw::Input::pointerUp(heldPointers_[a.path]);
            heldPointers_[a.path] = sw::Input::pointerDown(p);
            return true;
        }
        case K::Release: {
            auto it = heldPointers_.find(a.path);
            if (it == heldPointers_.end()) {
                fail(a, "release of \"" + a.path + "\" that was not pressed");
                return false;
            }
            sw::Input::pointerUp(it->second);
            heldPointers_.erase(it);
            return true;
        }
        case K::Key: {
            sw::Input::pressKey(a.key);
            std::string key = a.key;
            // The hold counts from the frame that ran the action, not from its `at`: pressed at
            // 2.0 for 0.5, the key goes up in the first frame at or after 2.5.
            releases_.push_back({now + a.duration, [key] { sw::Input::releaseKey(key); }});
            return true;
        }
        case K::Axis:
            sw::Input::setAxis(a.name, a.value, a.duration);
            return true;
        case K::Host:
            sw::HostBridge::post({a.object, a.op, a.arg});
            return true;
        case K::Save:
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    // The type held by the saved value picks the store's writer.
                    if constexpr (std::is_same_v<T, int32_t>)
                        sw::Store::writeInt(a.saveKey, v);
                    else if constexpr (std::is_same_v<T, float>)
                        sw::Store::writeFloat(a.saveKey, v);
                    else
                        sw::Store::writeText(a.saveKey, v);
                },
                a.saveValue);
            return true;
        case K::Dump:
            return writeDump();
        case K::Screenshot:
            if (!screenshot_ || !screenshot_(a.path)) {
                fail(a, "screenshot needs a renderer (run with a window or --offscreen)");
                return false;
            }
            return true;
        case K::Quit:
            // Returns true, so other actions due in this frame still run.
            sw::Engine::instance().requestQuit();
            return true;
    }
    return true;
}

bool QaRunner::writeDump() {
    // Without a dump file a dump action succeeds and does nothing.
    if (!dump_.is_open())
        return true;
    // Saved texts and log lines need not be valid UTF-8: replace bad bytes rather than throw.
    errno = 0;
    dump_ << StateDump::capture(log_.lines())
                 .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
          << "\n";
    dump_.flush();
    // Each dump carries only the log lines since the one before.
    log_.clear();
    if (dump_)
        return true;
    // A full disk or a vanished device: the dump is incomplete, so the run must not pass.
    if (error_.empty()) {
        error_ = "cannot write dump file '" + dumpFile_ + "'" + errnoText();
        sw::Log::error(error_);
        sw::Engine::instance().requestQuit();
    }
    return false;
}

void QaRunner::finish() {
    if (finished_)
        return;
    finished_ = true;
    writeDump();
}

}  // namespace app
