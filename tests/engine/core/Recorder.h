/*
 * Turns call-backs into "who.What" lines in a Journal that several Recorders can share, so a test
 * can compare call order across objects as plain strings, or pick out one recorder's part.
 */
#pragma once
// A component that records its lifecycle call-backs into a shared journal.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

struct Journal {
    std::vector<std::string> lines;
    // The entries that mention `who`, in order.
    std::vector<std::string> of(const std::string& who) const {
        std::vector<std::string> out;
        // Matches only at the start of a line, dot included: for "v", "v.Awake" gives "Awake"
        // while "vc.Awake" is passed over.
        for (auto& l : lines)
            if (l.rfind(who + ".", 0) == 0)
                out.push_back(l.substr(who.size() + 1));
        return out;
    }
};

class Recorder : public sw::Component {
public:
    Recorder(Journal& j, std::string who, bool recordUpdates = true)
        : j_(j), who_(std::move(who)), updates_(recordUpdates) {}
    void awake() override { log("Awake"); }
    void onEnable() override { log("OnEnable"); }
    void start() override { log("Start"); }
    void update() override {
        if (updates_)
            log("Update");
    }
    void fixedUpdate() override {
        if (updates_)
            log("FixedUpdate");
    }
    void lateUpdate() override {
        if (updates_)
            log("LateUpdate");
    }
    void onDisable() override { log("OnDisable"); }
    void onDestroy() override { log("OnDestroy"); }

private:
    void log(const char* what) { j_.lines.push_back(who_ + "." + what); }
    // A reference, so the journal must outlive the component, up to and including OnDestroy.
    Journal& j_;
    std::string who_;
    bool updates_;
};
