#pragma once
// Draws the UI canvases over the 3D frame: root canvases by sorting order, each tree parents first, siblings
// in order, on the walk the pointer's hit test takes too (CanvasWalk), so what is drawn on top is what is hit.
// Images draw their sprite (or a plain rectangle) tinted by their colour, filled images only their fill amount
// (horizontal, vertical and the three radial kinds); texts are laid out with their rich-text tags, again only
// when they change (TextCache); buttons, sliders and scroll bars tint their graphic by state: normal, hovered,
// pressed or not interactable. A scroll view's viewport clips its content. The immediate-mode GUI's labels are
// drawn last, over everything.

#include <string>
#include <utility>
#include <vector>

#include "platform/backends/desktop/GlTextureCache.h"
#include "platform/backends/desktop/GlyphAtlas.h"
#include "platform/backends/desktop/TextCache.h"
#include "platform/backends/desktop/TextLayout.h"
#include "platform/backends/desktop/UiBatch.h"
#include "platform/engine/ui/CanvasWalk.h"

namespace engine {

class World;

namespace ui {
class Image;
class Selectable;
class Text;
}  // namespace ui

class UiRenderer {
public:
    enum class WidgetState { Normal, Hovered, Pressed, Disabled };

    UiRenderer() = default;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs a GL context. A missing font is not a failure: images still draw, `fontMessage` says why no text.
    bool init(GlTextureCache& textures, std::string& error);
    // Draws onto a width x height drawable; the pointer hovers only while it is over the window and the cursor
    // is free.
    // The same as prepare() then draw().
    void render(World& world, int width, int height, bool pointerHovers);
    // Lays the frame's UI out and records it, drawing nothing yet.
    void prepare(World& world, int width, int height, bool pointerHovers);
    // Draws what the last prepare() recorded over the current framebuffer.
    void draw();
    // Of the last prepare(): equal signatures, equal pixels.
    std::uint64_t signature() const { return batch_.signature(); }

    bool hasFont() const { return atlas_.loaded(); }
    const std::string& fontMessage() const { return fontMessage_; }
    GlyphAtlas& atlas() { return atlas_; }
    int lastDrawCalls() const { return batch_.drawCalls(); }
    std::size_t lastTriangles() const { return batch_.triangles(); }
    // Texts laid out since the start (a settled UI lays none out again).
    long long textLayouts() const { return texts_.layouts(); }

    // The tint a widget's graphic gets in a state (multiplied with its colour).
    static Color tint(Color c, WidgetState state);

private:
    void record(World& world, int width, int height, bool pointerHovers);
    void drawImage(const ui::Image& image, Rect screen, Color color);
    void drawText(const ui::Text& text, Rect screen, float pixelsPerUnit);
    void drawGlyphs(const std::vector<GlyphQuad>& glyphs);
    static ui::TextRun plainRun(const std::string& text, int size, ui::FontStyle style, Color color);
    // Widget states this frame, by the graphic they tint.
    void findWidgetStates(World& world, bool pointerHovers);
    WidgetState stateOf(const ui::Image* graphic) const;
    // The labels of the last immediate-mode GUI pass, over the canvases.
    void drawGuiLabels(int height);

    GlTextureCache* textures_ = nullptr;
    GlyphAtlas atlas_;
    TextLayout layout_{atlas_};
    UiBatch batch_;
    TextCache texts_;
    ui::CanvasWalk walk_;
    // Kept between frames, so a settled frame allocates nothing.
    std::vector<std::pair<const ui::Image*, WidgetState>> states_;  // sorted by graphic
    std::vector<const GameObject*> pressed_;
    std::vector<ui::Selectable*> selectables_;
    std::vector<ui::TextRun> runs_;
    std::vector<float> fanSteps_;
    std::string fontMessage_;
};

}  // namespace engine
