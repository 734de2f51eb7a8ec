#pragma once
// Performs a QA script on the running game: at the start of each frame it runs the actions
// that are due on unscaled time, so a script goes on while the game is paused.

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/QaScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace app {

class QaRunner : public sw::EngineHooks {
public:
    // screenshot(path) saves the next drawn frame; it returns false when nothing is drawn.
    QaRunner(QaScript script, std::string dumpFile,
             std::function<bool(const std::string&)> screenshot);

    // An error when the dump file cannot serve this script (it names the script itself);
    // empty when it can.
    static std::string checkFiles(const std::string& script, const std::string& dump);

    void beginFrame() override;
    // Writes the closing dump (at quit). Safe to call once.
    void finish();

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool done() const { return next_ >= script_.actions().size() && releases_.empty(); }

private:
    bool run(const QaAction& a);
    bool uiCentre(const QaAction& a, sw::Vector2& screen);
    // False (and the run failed) when the dump could not be written.
    bool writeDump();
    static std::string errnoText();
    void fail(const QaAction& a, const std::string& what);

    QaScript script_;
    size_t next_ = 0;
    std::string dumpFile_;
    std::ofstream dump_;
    std::function<bool(const std::string&)> screenshot_;
    sw::LogCapture log_;
    std::string error_;
    bool finished_ = false;
    // Deferred halves: key releases at a time, pointer ups on the next frame.
    struct Release {
        double at;
        std::function<void()> fn;
    };
    std::vector<Release> releases_;
    std::map<std::string, int> heldPointers_;  // path -> pointer handle of a "press"
};

}  // namespace app
