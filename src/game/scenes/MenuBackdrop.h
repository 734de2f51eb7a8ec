#pragma once
// The picture behind the menus: the building site with the dump truck and the excavator parked
// by the sand pit, rendered once into a texture when the menu opens (and again when the screen
// changes size or the machines get a new paint) and shown as a full-screen image. The machines here
// are only their models: their physics, drive trains, sounds and effects are switched off before
// the scene starts.

#include "engine/core/Component.h"
#include "engine/render/RenderTexture.h"

namespace sw {
class Camera;
class Image;
}  // namespace sw

namespace game {

class MenuBackdrop : public sw::Component {
public:
    sw::Ref<sw::Camera> camera;  // renders into the picture
    sw::Ref<sw::Image> image;    // shows it

    // Builds the site, the machines, the sun and the camera, and the backdrop image as the
    // first child of `canvas` (drawn behind everything else on it).
    static MenuBackdrop& build(sw::Scene& scene, sw::GameObject& canvas);

    void start() override;
    void update() override;
    // Frames whose render drew the picture (tests).
    int renders() const { return renders_; }

private:
    void capture();
    sw::RenderTexturePtr target_;
    int width_ = 0, height_ = 0;
    bool capturing_ = false;
    long long captureFrame_ = 0;
    // The paints the picture shows: a new skin in the shop takes a new picture.
    const void* truckPaint_ = nullptr;
    const void* excavatorPaint_ = nullptr;
    int renders_ = 0;
};

}  // namespace game
