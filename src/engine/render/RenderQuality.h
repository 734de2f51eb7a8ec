#pragma once
// How much work the renderer spends on a frame. A software rasteriser (a phone's budget on this
// kind of machine) is bound by fragments, so the levels trade resolution and per-pixel work
// first and keep the picture's content: every object, the sun and its haze stay.

#include <optional>
#include <string_view>

namespace sw {

enum class QualityLevel { Low = 0, Medium = 1, High = 2 };

struct RenderQuality {
    QualityLevel level = QualityLevel::High;
    float renderScale = 1.0f;         // 3D drawn at this fraction of the window, then scaled up
    bool shadows = true;              // the sun's shadow map
    bool softShadows = true;          // four filtered taps per pixel instead of one
    int maxPointLights = 4;           // lamps lighting a surface at once (0: none)
    bool detailedTerrain = true;      // the four ground layers blended per pixel (else baked)
    float drawDistance = 600.0f;      // metres: meshes farther than this are not drawn
    float terrainDetailScale = 1.0f;  // multiplies the terrain's level-of-detail distances
    int textureRedrawScale = 1;       // stretches the interval of cameras that skip frames

    // The settings of a level.
    static RenderQuality of(QualityLevel level);
    // "low", "medium", "high"; nullopt for anything else.
    static std::optional<QualityLevel> parse(std::string_view name);
    static const char* name(QualityLevel level);
};

// Chooses the level from measured frame times: starts high and steps down while the frames
// take longer than the budget. It never steps back up within a run, so the picture does not
// flicker between levels around the limit.
class QualityGovernor {
public:
    explicit QualityGovernor(float budgetMs = 16.7f) : budgetMs_(budgetMs) {}

    // One frame's render time; returns the level to use from now on.
    QualityLevel addFrame(float frameMs);
    QualityLevel level() const { return level_; }
    // Forget the frames measured so far (after a scene load, whose first frames upload
    // everything and say nothing about the steady cost).
    void restartMeasuring();

    static constexpr int kWindow = 30;        // frames judged together
    static constexpr int kSettleFrames = 10;  // frames ignored after a change or a restart

private:
    float budgetMs_;
    QualityLevel level_ = QualityLevel::High;
    float samples_[kWindow] = {};
    int count_ = 0;
    int settle_ = kSettleFrames;
};

}  // namespace sw
