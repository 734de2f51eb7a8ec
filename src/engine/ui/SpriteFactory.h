#pragma once
// Sprites drawn in code (the game ships no image files): anti-aliased shapes on transparent
// textures. White shapes are meant to be tinted by Image::color; the others carry their own
// colours. Each sprite is drawn once and shared.

#include <string>

#include "engine/ui/Sprite.h"

namespace sw {

enum class ArrowDirection { Left, Right, Up, Down };

class SpriteFactory {
public:
    // Nine-slice rounded rectangle (white); use Image::Type::Sliced. radius in texture pixels,
    // which are canvas units at pixelsPerUnit 1.
    static SpritePtr roundedPanel(int radius = 16);
    // Rounded rectangle outline (white) for framed panels and buttons, sliced.
    static SpritePtr roundedOutline(int radius = 16, int thickness = 3);
    static SpritePtr circle();                               // white disc
    static SpritePtr ring(float thicknessFraction = 0.12f);  // white ring
    static SpritePtr joystickBase();                         // ring with a soft disc inside (white)
    static SpritePtr pedal(bool brake);                      // throttle or brake pedal, coloured
    static SpritePtr arrow(ArrowDirection direction);        // white arrow
    static SpritePtr steeringWheel();                        // dark wheel, yellow top marker
    static SpritePtr lock();                                 // white padlock
    static SpritePtr coin();                                 // gold coin
    static SpritePtr checkMark();                            // white tick
    static SpritePtr cameraIcon();                           // white camera
    static SpritePtr pause();                                // white pause bars
    static SpritePtr play();                                 // white triangle
    static SpritePtr close();                                // white cross
    static SpritePtr star();                                 // white five-pointed star
    static SpritePtr home();                                 // white house
    static SpritePtr restart();                              // white circular arrow
    static SpritePtr gear();                                 // white cog
    static SpritePtr soundOn();                              // white speaker with waves
    static SpritePtr soundOff();                             // white speaker with a cross
    // A white 4x4 texture: plain colour images that need a texture.
    static SpritePtr white();

    // Drops the cache (tests).
    static void clearCache();
};

}  // namespace sw
