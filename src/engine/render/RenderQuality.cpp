/*
 * Maps quality levels to settings and names, and lowers the level when measured frames run over
 * budget. QualityGovernor fills a window of samples, judges its median, then skips some frames
 * before it measures again.
 */
#include "engine/render/RenderQuality.h"

#include <algorithm>

namespace sw {

RenderQuality RenderQuality::of(QualityLevel level) {
    RenderQuality q;
    q.level = level;
    switch (level) {
        // The struct's member defaults are the High settings, so the other cases list just what
        // differs.
        case QualityLevel::High:
            break;
        case QualityLevel::Medium:
            q.renderScale = 0.75f;
            q.softShadows = false;
            q.maxPointLights = 2;
            q.detailedTerrain = false;
            q.drawDistance = 400.0f;
            q.terrainDetailScale = 0.7f;
            break;
        case QualityLevel::Low:
            q.renderScale = 0.5f;
            q.shadows = false;
            q.softShadows = false;
            q.maxPointLights = 0;
            q.detailedTerrain = false;
            q.drawDistance = 300.0f;
            q.terrainDetailScale = 0.45f;
            // A corner map redrawn every other frame becomes one redrawn every fourth.
            q.textureRedrawScale = 2;
            break;
    }
    return q;
}

std::optional<QualityLevel> RenderQuality::parse(std::string_view name) {
    if (name == "low")
        return QualityLevel::Low;
    if (name == "medium")
        return QualityLevel::Medium;
    if (name == "high")
        return QualityLevel::High;
    return std::nullopt;
}

const char* RenderQuality::name(QualityLevel level) {
    switch (level) {
        case QualityLevel::Low:
            return "low";
        case QualityLevel::Medium:
            return "medium";
        case QualityLevel::High:
            return "high";
    }
    return "high";
}

QualityLevel QualityGovernor::addFrame(float frameMs) {
    // Frames right after a change or restart still carry its one-off costs, so they are not
    // sampled.
    if (settle_ > 0) {
        --settle_;
        return level_;
    }
    samples_[count_++] = frameMs;
    if (count_ < kWindow)
        return level_;
    count_ = 0;
    // The median: a single slow frame (a scene load, the machine busy for a moment) does not
    // cost the player the picture.
    float sorted[kWindow];
    std::copy(std::begin(samples_), std::end(samples_), sorted);
    // Places the sixteenth smallest of 30 samples at index 15; fifteen frames over budget are
    // therefore enough to step down.
    std::nth_element(sorted, sorted + kWindow / 2, sorted + kWindow);
    if (sorted[kWindow / 2] > budgetMs_ && level_ != QualityLevel::Low) {
        // Relies on the enum's order: High is 2, Medium 1, Low 0. One step is taken per full
        // window.
        level_ = static_cast<QualityLevel>(static_cast<int>(level_) - 1);
        settle_ = kSettleFrames;
    }
    return level_;
}

void QualityGovernor::restartMeasuring() {
    count_ = 0;
    settle_ = kSettleFrames;
}

}  // namespace sw
