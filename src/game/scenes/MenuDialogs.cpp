/*
 * Builds a message dialog as a full-size root with a shade and, created after it so that it is
 * drawn on top, a centred 600 x 320 box. Activating the returned root shows shade and box
 * together.
 */
#include "game/scenes/MenuDialogs.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/MenuKit.h"

namespace game {

sw::GameObject& MenuDialogs::small(sw::Scene& scene, sw::GameObject& parent,
                                   const std::string& name, const std::string& title,
                                   const std::string& message, sw::Text** messageOut) {
    using K = MenuKit;
    using P = MenuPalette;
    sw::GameObject& root = K::fill(scene, parent, name);
    K::fill(scene, root, "Shade").addComponent<sw::Image>().color = P::shade;
    sw::Image& box = K::panel(scene, root, "Box", {0, 0}, {600, 320}, P::slateSolid, 24);
    K::panel(scene, box.gameObject(), "TitleBar", {0, -32}, {576, 52}, P::yellow, 16, {0.5f, 1.0f});
    K::label(scene, box.gameObject(), "Title", title, {0, -32}, {520, 46}, 30, P::dark,
             sw::TextAnchor::MiddleCenter, {0.5f, 1.0f});
    sw::Text& text =
        K::label(scene, box.gameObject(), "Message", message, {0, 20}, {540, 110}, 28, P::white);
    // The pointer is optional and does not own the text, which belongs to the dialog's Message
    // object.
    if (messageOut)
        *messageOut = &text;
    root.setActive(false);
    return root;
}

}  // namespace game
