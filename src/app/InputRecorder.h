#pragma once
// Records the player's inputs of a run as a QA script (docs/qa.md), so that the run can be
// played again with --script: key holds, pointer presses, drags and releases on UI elements by
// path (off the UI, at screen pixels), axes held by a script, a gamepad's sticks and triggers,
// the mouse wheel, host messages from a script, and a quit at the end.
//
// It watches what Input applied at the start of each frame (it must be added to the engine
// after the layer that calls Input::beginFrame, and after the QA runner), whatever fed it: SDL
// events or a script. A key or pointer event applied in frame k was queued in frame k - 1, so
// its action is written with an `at` the runner reaches first in frame k - 1; axes and host
// messages act in the frame they are set. Every `at` and `for` is the shortest decimal that,
// read the way the script parser reads it, falls in the right frame, so a run with a fixed
// frame time replays frame for frame.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Options.h"
#include "app/QaScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Vector.h"

namespace app {

class InputRecorder : public sw::EngineHooks {
public:
    // An error when the recording cannot go to `file`: a folder, the script or the dump of the
    // same run (it would overwrite them), or a folder that does not exist or cannot be written.
    // others: (option, file) pairs of the run's other files. Empty when it can.
    static std::string checkPath(const std::string& file,
                                 const std::vector<std::pair<std::string, std::string>>& others);

    // Comment lines saying how the run of these options is replayed.
    static std::vector<std::string> replayHeader(const Options& options);

    // header: comment lines written at the top (without '#'), e.g. how to replay.
    explicit InputRecorder(std::string file, std::vector<std::string> header = {});

    void beginFrame() override;
    // A script's action that reached the game other than through Input this frame (a host
    // message, a saved value): kept as it was.
    void scriptAction(const QaAction& a);

    // The recording so far as script text, ending with a quit in the last frame run.
    std::string text() const;
    // Writes text() to the file (through a temporary file, so a failed write leaves any older
    // file whole). False, with error(), when it cannot. Once.
    bool finish();
    const std::string& error() const { return error_; }

    // The shortest decimal text whose value, read as a script's number, satisfies ok; tried
    // near lo and hi. Falls back to 9 significant digits of hi.
    static std::string decimal(double lo, double hi, const std::function<bool(double)>& ok);

private:
    enum class Kind { Key, Press, Drag, Release, Axis, Host, Save };
    struct Entry {
        Kind kind;
        long long act;        // the frame in which the runner must perform it
        long long end;        // key: frame whose start applies the release; axis: last frame held;
                              // -1 while still held
        uint64_t order;       // ties in the order seen
        std::string a, b, c;  // key name / path / axis name / host object, op, argument /
                              // saved key, value's field, value's JSON text
        float x = 0.0f, y = 0.0f;  // press/drag offset; axis value in x
    };
    struct Finger {
        std::string path;
        sw::Vector2 centre;
    };

    void add(Entry e);
    // The runner's frame for an input Input applied in frame k.
    static long long queuedIn(long long k) { return k > 1 ? k - 1 : 1; }
    std::string atText(long long k) const;
    std::string keyFor(const Entry& e, long long last) const;
    std::string axisFor(const Entry& e, long long last) const;
    void recordKeys(long long frame);
    void recordPointers(long long frame);
    void recordAxes(long long frame);
    void warnOnce(const std::string& what);
    // The raycast targets on screen now, by object id, with their centres.
    static std::map<uint64_t, sw::Vector2> raycastTargets();

    std::string file_;
    std::vector<std::string> header_;
    std::vector<double> times_{0.0};  // unscaled time of each frame; [0] the run's start
    std::vector<float> dts_{0.0f};    // unscaled frame time of each frame
    std::vector<Entry> entries_;
    uint64_t order_ = 0;
    std::map<int, size_t> heldKeys_;  // key code -> its entry
    std::map<int, Finger> fingers_;   // finger id -> the element it went down on
    std::set<std::string> pressedPaths_;
    std::map<std::string, size_t> heldAxes_;  // axis name -> its entry
    // The raycast targets as the runner saw them at the start of the previous frame: a press
    // applied now was queued then, and its path can be replayed only if its element was there.
    std::map<uint64_t, sw::Vector2> targetsBefore_;
    std::set<std::string> warned_;
    std::string error_;
    bool finished_ = false;
};

}  // namespace app
