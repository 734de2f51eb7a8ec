#pragma once
// Easing functions: map progress t in [0, 1] to eased progress (0 at 0, 1 at 1). Shared by
// tweens and by the smooth interpolation of animation keyframes.

namespace sw {

enum class Ease {
    Linear,
    SmoothStep,  // gentle start and end (3t² - 2t³)
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InOutSine,
    OutBack,  // overshoots a little, then settles: a springy pop
    OutElastic,
    OutBounce,
};

class Easing {
public:
    // t is clamped to [0, 1].
    static float evaluate(Ease ease, float t);
};

}  // namespace sw
