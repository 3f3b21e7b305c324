#pragma once
// The root of a UI tree. A root canvas covers the whole screen; its scale factor maps canvas units to pixels:
// constant (`scaleFactor`), or following the screen against a reference resolution, blending between matching
// the width (0) and the height (1) as `matchWidthOrHeight` says. A canvas under another canvas is laid out as a
// plain element of its parent. Root canvases with a higher `sortingOrder` are drawn, and hit, on top.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace engine {

class RectTransform;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vec2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;

    // Screen pixels per canvas unit (never 0), the player's interface size included.
    float effectiveScaleFactor() const;
    // The player's interface size (1 to 2, for high-DPI screens), times every canvas's own scaling. The desktop
    // window sets it from the stored setting; 1 elsewhere.
    static float uiScale();
    static void setUiScale(float scale);
    // The canvas's size in canvas units (root canvases: the screen's size divided by the scale factor).
    Vec2 size() const;
    // No canvas on any ancestor.
    bool isRootCanvas() const;

    // A strip at the bottom of the screen that other root canvases lay out above (a banner ad): while the strip
    // is alive and shown, every root canvas but the strip's own starts at its top edge. Null: none.
    static void reserveBottomStrip(RectTransform* strip);
    // The reserved height in screen pixels for this canvas (0 for the strip's own canvas).
    float reservedBottomPixels() const;

    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine

TF_ENUM_NAMES(engine::CanvasScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");
