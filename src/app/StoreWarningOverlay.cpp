#include "app/StoreWarningOverlay.h"

#include "engine/core/Color.h"
#include "engine/core/SceneManager.h"
#include "engine/store/Store.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"

namespace app {

StoreWarningOverlay& StoreWarningOverlay::install(sw::SceneManager& scenes) {
    sw::Scene& scene = scenes.persistentScene();
    sw::GameObject& root = scene.createObject(kObjectName);
    root.addComponent<sw::RectTransform>();
    auto& canvas = root.addComponent<sw::Canvas>();
    canvas.sortOrder = 30000;  // over every scene's canvases and dialogs
    canvas.setEnabled(false);

    sw::GameObject& panel = scene.createObject("Panel", &root);
    auto& rt = panel.addComponent<sw::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5f, 1.0f};
    rt.pivot = {0.5f, 1.0f};
    rt.anchoredPosition = {0.0f, -84.0f};  // below the level clock, clear of the corner buttons
    rt.sizeDelta = {1000.0f, 34.0f};
    auto& image = panel.addComponent<sw::Image>();
    image.sprite = sw::SpriteFactory::roundedPanel(10);
    image.type = sw::Image::Type::Sliced;
    image.raycastTarget = false;
    image.setTint(sw::Color::hex(0x7A1E12, 0.85f));

    sw::GameObject& label = scene.createObject("Text", &panel);
    label.addComponent<sw::RectTransform>().stretchToParent();
    auto& text = label.addComponent<sw::Text>();
    text.fontSize = 18;
    text.alignment = sw::TextAnchor::MiddleCenter;
    text.horizontalOverflow = sw::Text::HorizontalOverflow::Overflow;
    text.setTint(sw::Color::hex(0xFFF4D6));

    auto& overlay = root.addComponent<StoreWarningOverlay>();
    overlay.canvas_ = &canvas;
    overlay.text_ = &text;
    return overlay;
}

std::string StoreWarningOverlay::textFor(const std::string& problem) {
    std::string detail = problem;
    if (!detail.empty() && detail[0] >= 'a' && detail[0] <= 'z')
        detail[0] = static_cast<char>(detail[0] - 'a' + 'A');
    return "进度无法保存 · " + detail;
}

void StoreWarningOverlay::update() {
    // The store answers from memory (a lock and a copy): cheap enough to ask every frame, so
    // the strip appears as soon as writes start failing and goes when they work again.
    const std::string problem = sw::Store::problem();
    const std::string text = problem.empty() ? std::string() : textFor(problem);
    if (text == shown_)
        return;
    shown_ = text;
    text_->setText(text);
    canvas_->setEnabled(!text.empty());
}

}  // namespace app
