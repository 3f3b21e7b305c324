/*
 * Works out how many screen pixels a canvas unit covers and how much of the screen's bottom a
 * canvas leaves free. RectTransform::canvasFrame joins both into the frame that a root canvas's
 * children are laid out in. The interface size and the reserved strip are shared by all canvases,
 * and results are computed anew on each call.
 */
#include "platform/engine/ui/Canvas.h"

#include <cmath>

#include "platform/engine/core/Registration.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

TF_COMPONENT(Canvas, [](auto& c) { c.method("effectiveScaleFactor", &Canvas::effectiveScaleFactor); });

namespace {
float g_uiScale = 1;
}  // namespace

float Canvas::uiScale() { return g_uiScale; }
// 0.5 becomes 1 and 3 becomes 2; infinity and NaN give 1.
void Canvas::setUiScale(float scale) { g_uiScale = std::isfinite(scale) ? std::fmin(std::fmax(scale, 1.0f), 2.0f) : 1.0f; }

float Canvas::effectiveScaleFactor() const {
    float k = scaleFactor;
    if (scaleMode == CanvasScaleMode::ScaleWithScreenSize && referenceResolution.x > 0 && referenceResolution.y > 0) {
        // Blend in log space so that matching halfway between width and height is symmetric.
        float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
        float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
        float m = std::fmin(std::fmax(matchWidthOrHeight, 0.0f), 1.0f);
        // With an 800x600 reference on a 1600x600 screen, w is 1 and h is 0, so a match of 0.5
        // gives 2^0.5, about 1.41.
        k = std::exp2(w + (h - w) * m);
    }
    k *= g_uiScale;
    // Callers divide by this factor, so zero, negative and non-finite results fall back to 1.
    return k > 1e-6f && std::isfinite(k) ? k : 1.0f;
}

Vec2 Canvas::size() const {
    float k = effectiveScaleFactor();
    return {static_cast<float>(Screen::width()) / k, static_cast<float>(Screen::height()) / k};
}

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject() ? gameObject()->parent() : nullptr; g; g = g->parent())
        if (g->getComponent<Canvas>()) return false;
    return true;
}

namespace {
Ref<RectTransform>& reservedStrip() {
    static Ref<RectTransform> strip;
    return strip;
}
}  // namespace

void Canvas::reserveBottomStrip(RectTransform* strip) { reservedStrip() = strip; }

float Canvas::reservedBottomPixels() const {
    RectTransform* strip = reservedStrip().get();
    if (!strip || !strip->gameObject() || !strip->gameObject()->activeInHierarchy()) return 0;
    // Measuring the strip below needs the frame of its own canvas, which calls back here;
    // returning early ends that recursion.
    for (GameObject* g = strip->gameObject(); g; g = g->parent())
        if (g == gameObject()) return 0;  // the strip's own canvas
    const float top = strip->screenRect().yMax();
    // A strip as tall as the screen reserves nothing, so the height left for the canvas stays
    // above 0.
    return top > 0 && top < static_cast<float>(Screen::height()) ? top : 0;
}

void Canvas::visitFields(FieldVisitor& v) {
    Component::visitFields(v);
    v.field("sortingOrder", sortingOrder);
    v.field("scaleMode", scaleMode);
    v.field("scaleFactor", scaleFactor);
    v.field("referenceResolution", referenceResolution);
    v.field("matchWidthOrHeight", matchWidthOrHeight);
}

}  // namespace engine
