/*
 * Turns the world's canvases and immediate-mode labels into one UiBatch recording, which draw()
 * then submits. Each recording first works out the widget states, then walks the canvas elements,
 * drawing images tinted by those states and texts through the layout cache, and adds the labels
 * last. Images become a quad, a cropped quad or a fan of triangles, depending on their fill. Glyph
 * quads hold atlas coordinates, so prepare() records again if the atlas was emptied on the way.
 * The scratch vectors are members shared between calls and are refilled before each use.
 */
#include "platform/backends/desktop/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputState.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasWalk.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/GUI.h"
#include "platform/engine/ui/RichText.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Scrollbar.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIRaycaster.h"
#include "platform/engine/world/World.h"

namespace engine {

using ui::FillMethod;
using ui::ImageType;

namespace {

constexpr float kPi = 3.14159265358979f;

UiBatch::Vertex vertex(float x, float y, float u, float v, Color c, float glyph = 0) {
    return {x, y, u, v, c.r, c.g, c.b, c.a, glyph};
}

// Where a ray from c at `degrees` leaves the rectangle (c inside it or on its edge).
Vec2 rayToEdge(Rect r, Vec2 c, float degrees) {
    // Takes the nearest of the sides the ray heads towards. In a 100 x 50 rectangle at the origin,
    // from (50, 25) at 45 degrees, the right side is about 70.7 away and the top 35.4, so the
    // result is (75, 50). Components near zero are skipped, as dividing by them would give huge or
    // undefined distances.
    float dx = std::cos(degrees * kPi / 180.0f), dy = std::sin(degrees * kPi / 180.0f);
    float t = 1e30f;
    if (dx > 1e-6f) t = std::min(t, (r.xMax() - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.xMin() - c.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.yMax() - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.yMin() - c.y) / dy);
    // A point slightly outside through rounding gives a negative distance; the ray then ends at c
    // itself.
    if (t > 1e29f || t < 0) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

// The pivot and angles of a radial fill. The start already accounts for the direction, so the
// sweep goes from it clockwise or counter-clockwise by up to `total`.
struct RadialSetup {
    Vec2 centre;
    float start;  // degrees, counter-clockwise from +x
    float total;  // degrees the whole image spans
};

RadialSetup radialSetup(const ui::Image& img, Rect r) {
    // Wraps any origin into 0 to 3. The remainder of a negative number is negative in C++, hence
    // the added 4: -1 becomes 3.
    const int o = ((img.fillOrigin % 4) + 4) % 4;
    const bool cw = img.fillClockwise;
    Vec2 mid = r.center();
    switch (img.fillMethod) {
        case FillMethod::Radial90: {
            const Vec2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
            // The quadrant each corner opens into, as its counter-clockwise first edge.
            const float lo[4] = {0, 270, 180, 90};
            // A clockwise fill starts at the quadrant's other edge: from the lower-left corner it
            // runs from 90 down to 0, counter-clockwise from 0 up to 90.
            return {corners[o], cw ? lo[o] + 90 : lo[o], 90};
        }
        case FillMethod::Radial180: {
            // Pivots at the middle of the bottom, left, top and right sides, each opening into the
            // half plane that contains the rectangle. The left one spans 270 to 450 degrees, so a
            // start angle may exceed 360.
            const Vec2 edges[4] = {{mid.x, r.yMin()}, {r.xMin(), mid.y}, {mid.x, r.yMax()}, {r.xMax(), mid.y}};
            const float lo[4] = {0, 270, 180, 90};
            return {edges[o], cw ? lo[o] + 180 : lo[o], 180};
        }
        default: {
            const float startAt[4] = {270, 0, 90, 180};  // bottom, right, top, left
            return {mid, startAt[o], 360};
        }
    }
}

}  // namespace

Color UiRenderer::tint(Color c, WidgetState state) {
    switch (state) {
        case WidgetState::Normal: return c;
        // Moves each channel a fifth of the way to white, so a white graphic shows no change.
        case WidgetState::Hovered: return {c.r + (1 - c.r) * 0.2f, c.g + (1 - c.g) * 0.2f, c.b + (1 - c.b) * 0.2f, c.a};
        case WidgetState::Pressed: return {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a};
        // Mostly grey, then darkened and made more transparent: opaque red (1, 0, 0) has a grey of
        // 0.333 and becomes about (0.36, 0.12, 0.12) with alpha 0.6.
        case WidgetState::Disabled: {
            float grey = (c.r + c.g + c.b) / 3.0f;
            auto dim = [&](float v) { return (v * 0.4f + grey * 0.6f) * 0.6f; };
            return {dim(c.r), dim(c.g), dim(c.b), c.a * 0.6f};
        }
    }
    return c;
}

bool UiRenderer::init(GlTextureCache& textures, std::string& error) {
    // Only the pointer is kept, so the texture cache must outlive the drawing done here.
    textures_ = &textures;
    if (!batch_.init(error)) return false;
    FontLibrary fonts;
    std::string why;
    if (!atlas_.load(fonts, why)) fontMessage_ = why;
    return true;
}

void UiRenderer::drawImage(const ui::Image& img, Rect r, Color color) {
    Sprite* sprite = img.sprite.get();
    Rect uv{0, 0, 1, 1};
    if (sprite) uv = sprite->uvRect();
    batch_.setImage(textures_->get(sprite ? sprite->texture.get() : nullptr));
    if (img.preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0 && r.height > 0) {
        // Shrinks the side that is too long and centres the result: a 2:1 sprite in a 300 x 100
        // rectangle becomes 200 wide, moved right by 50.
        float want = sprite->rect.width / sprite->rect.height, have = r.width / r.height;
        if (have > want) {
            float w = r.height * want;
            r = Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
        } else {
            float h = r.width / want;
            r = Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
        }
    }
    // Maps a point of the rectangle to the sprite's part of the texture. It reads r after the
    // aspect correction, and because partial fills map their own points through the whole r, they
    // crop the picture instead of squeezing it.
    auto uvAt = [&](Vec2 p) -> Vec2 {
        float fx = r.width > 0 ? (p.x - r.x) / r.width : 0, fy = r.height > 0 ? (p.y - r.y) / r.height : 0;
        return {uv.x + uv.width * fx, uv.y + uv.height * fy};
    };
    auto rectQuad = [&](Rect q) {
        Vec2 a = uvAt({q.x, q.y}), b = uvAt({q.xMax(), q.yMax()});
        batch_.quad(vertex(q.x, q.y, a.x, a.y, color), vertex(q.xMax(), q.y, b.x, a.y, color),
                    vertex(q.xMax(), q.yMax(), b.x, b.y, color), vertex(q.x, q.yMax(), a.x, b.y, color));
    };
    const float fill = img.fillAmount();
    // A full image needs no fan or crop whatever its fill method, so it takes the plain quad.
    if (img.type != ImageType::Filled || fill >= 1.0f) {
        rectQuad(r);
        return;
    }
    if (fill <= 0) return;
    if (img.fillMethod == FillMethod::Horizontal) {
        float w = r.width * fill;
        // Origin 1 fills from the right: a 200 wide image at 0.25 shows its last 50 pixels. Other
        // values fill from the left.
        rectQuad(img.fillOrigin == 1 ? Rect(r.xMax() - w, r.y, w, r.height) : Rect(r.x, r.y, w, r.height));
        return;
    }
    if (img.fillMethod == FillMethod::Vertical) {
        float h = r.height * fill;
        rectQuad(img.fillOrigin == 1 ? Rect(r.x, r.yMax() - h, r.width, h) : Rect(r.x, r.y, r.width, h));
        return;
    }
    // Radial: a fan from the centre; the rectangle's corners inside the swept range are points of it, so its
    // edges stay straight.
    RadialSetup s = radialSetup(img, r);
    const float dir = img.fillClockwise ? -1.0f : 1.0f;
    const float sweep = s.total * fill;
    std::vector<float>& steps = fanSteps_;  // progress in degrees from the start
    steps.clear();
    // Slices span at most 6 degrees and there are at least two: a quarter of a full circle sweeps
    // 90 degrees in 15 slices.
    const int n = std::max(2, static_cast<int>(std::ceil(sweep / 6.0f)));
    for (int i = 0; i <= n; ++i) steps.push_back(sweep * static_cast<float>(i) / static_cast<float>(n));
    const Vec2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    for (Vec2 c : corners) {
        Vec2 d = c - s.centre;
        // A corner that is the pivot itself, as in Radial90, has no direction from it.
        if (d.x * d.x + d.y * d.y < 1e-6f) continue;
        float a = std::atan2(d.y, d.x) * 180.0f / kPi;
        // The corner's angle as progress along the sweep. Adding 720 keeps the fmod argument
        // positive for every start used here. Clockwise from 90, a corner at 45 gives (45 - 90) *
        // -1 = 45, then 765, and 45 again after the remainder.
        float progress = std::fmod(((a - s.start) * dir) + 720.0f, 360.0f);
        // The two ends are already steps, so only corners strictly between them are added; a
        // repeated point would make an empty triangle.
        if (progress > 0 && progress < sweep) steps.push_back(progress);
    }
    // The corners were appended after the regular steps, and the fan joins neighbours, so progress
    // has to ascend.
    std::sort(steps.begin(), steps.end());
    Vec2 cuv = uvAt(s.centre);
    UiBatch::Vertex centre = vertex(s.centre.x, s.centre.y, cuv.x, cuv.y, color);
    // The first step is always 0, which is this point, so the loop starts at the second.
    Vec2 prev = rayToEdge(r, s.centre, s.start);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        Vec2 p = rayToEdge(r, s.centre, s.start + dir * steps[i]);
        Vec2 a = uvAt(prev), b = uvAt(p);
        batch_.triangle(centre, vertex(prev.x, prev.y, a.x, a.y, color), vertex(p.x, p.y, b.x, b.y, color));
        prev = p;
    }
}

void UiRenderer::drawText(const ui::Text& text, Rect r, float ppu) {
    if (!atlas_.loaded() || text.text.empty()) return;
    // The look gathers what the layout depends on. The atlas's reset count is part of it because
    // kept quads point at atlas places that emptying the atlas hands to other glyphs.
    TextCache::Look look{text.text, text.fontSize, text.fontStyle, text.supportRichText, text.color,
                         text.alignment, text.lineSpacing, r, ppu, atlas_.resets()};
    bool stale = false;
    std::vector<GlyphQuad>& glyphs = texts_.glyphs(&text, look, stale);
    if (stale) {
        if (text.supportRichText) {
            runs_ = ui::RichText::parse(text.text, text.fontSize, text.color, text.fontStyle);
        } else {
            runs_.clear();
            runs_.push_back(plainRun(text.text, text.fontSize, text.fontStyle, text.color));
        }
        // layout() appends, so a stale entry's vector must be empty here or the old glyphs would
        // be drawn too.
        layout_.layout(runs_, r, ppu, text.alignment, text.lineSpacing, glyphs);
    }
    drawGlyphs(glyphs);
}

ui::TextRun UiRenderer::plainRun(const std::string& text, int size, ui::FontStyle style, Color color) {
    const bool bold = style == ui::FontStyle::Bold || style == ui::FontStyle::BoldAndItalic;
    const bool italic = style == ui::FontStyle::Italic || style == ui::FontStyle::BoldAndItalic;
    return {text, size, bold, italic, color};
}

void UiRenderer::drawGlyphs(const std::vector<GlyphQuad>& quads) {
    // The glyph program samples only the font, so this texture does not affect the text. Choosing
    // white lets text and plain rectangles under the same clip share a segment.
    batch_.setImage(textures_->white());
    for (const GlyphQuad& q : quads) {
        // The slant leans the quad about the baseline: with baseline 100 and slant 0.2, a top at
        // 110 moves right by 2 and a bottom at 95 moves left by 1.
        float topShift = (q.y1 - q.baseline) * q.slant, bottomShift = (q.y0 - q.baseline) * q.slant;
        for (int pass = 0; pass < (q.emboldened ? 2 : 1); ++pass) {
            float dx = static_cast<float>(pass);
            // v0 belongs to the glyph's top, so the lower corners take v1.
            batch_.quad(vertex(q.x0 + bottomShift + dx, q.y0, q.u0, q.v1, q.color, 1),
                        vertex(q.x1 + bottomShift + dx, q.y0, q.u1, q.v1, q.color, 1),
                        vertex(q.x1 + topShift + dx, q.y1, q.u1, q.v0, q.color, 1),
                        vertex(q.x0 + topShift + dx, q.y1, q.u0, q.v0, q.color, 1));
        }
    }
}

void UiRenderer::drawGuiLabels(int height) {
    if (!atlas_.loaded()) return;
    // The clip of the last canvas element would otherwise still cut the labels.
    batch_.setClip(std::nullopt);
    for (const ui::GUI::Label& l : ui::GUI::labels()) {
        if (l.text.empty()) continue;
        // The label's rectangle is measured from the top; the batch draws from the bottom.
        Rect r(l.position.x, static_cast<float>(height) - l.position.y - l.position.height, l.position.width,
               l.position.height);
        // Labels are already in pixels, hence the scale of 1, and their text is taken literally,
        // without tags.
        TextCache::Look look{l.text, l.style.fontSize, l.style.fontStyle, false, l.style.textColor,
                             l.style.alignment, 1, r, 1, atlas_.resets()};
        bool stale = false;
        std::vector<GlyphQuad>& glyphs = texts_.glyphs(&l, look, stale);
        if (stale) {
            runs_.clear();
            runs_.push_back(plainRun(l.text, l.style.fontSize, l.style.fontStyle, l.style.textColor));
            layout_.layout(runs_, r, 1, l.style.alignment, 1, glyphs);
        }
        drawGlyphs(glyphs);
    }
}

void UiRenderer::render(World& world, int width, int height, bool pointerHovers) {
    prepare(world, width, height, pointerHovers);
    draw();
}

void UiRenderer::draw() { batch_.submit(); }

void UiRenderer::prepare(World& world, int width, int height, bool pointerHovers) {
    const int resets = atlas_.resets();
    // Recording starts with the batch's begin(), so a second pass replaces the first instead of
    // adding to it.
    record(world, width, height, pointerHovers);
    // The atlas filled up and was emptied while the frame was recorded: the glyphs recorded before that point
    // at places now reused. Once more, and every glyph of the frame is in the fresh atlas.
    if (atlas_.resets() != resets) record(world, width, height, pointerHovers);
}

void UiRenderer::record(World& world, int width, int height, bool pointerHovers) {
    // The canvas is laid out on the engine's screen, which is the window's drawable except in a replay of a
    // session played at another size: it is then scaled onto the window.
    const int screenW = Screen::width() > 0 ? Screen::width() : width;
    const int screenH = Screen::height() > 0 ? Screen::height() : height;
    batch_.begin(screenW, screenH, width, height, &atlas_, textures_->white());
    // Must come before the walk, which looks up each image's tint in states_.
    findWidgetStates(world, pointerHovers);
    // The pointer's hit test walks the canvases the same way (UIRaycaster), so what is drawn on top is what is hit.
    walk_.walk(world, [&](const ui::CanvasWalk::Element& e) {
        const std::optional<Rect>& clip = e.clip;
        batch_.setClip(clip);
        if (clip && (clip->width <= 0 || clip->height <= 0)) return;
        const Rect screen = e.screen();
        for (auto& comp : e.object.components()) {
            if (!comp->isActiveAndEnabled()) continue;
            if (auto* img = dynamic_cast<ui::Image*>(comp.get())) {
                drawImage(*img, screen, tint(img->color, stateOf(img)));
            } else if (auto* txt = dynamic_cast<ui::Text*>(comp.get())) {
                // The scale's sign is dropped so that a mirrored element still gets a positive
                // font size.
                drawText(*txt, screen, std::fabs(e.frame.scale.y));
            }
        }
    });
    // The immediate-mode labels lie over every canvas.
    drawGuiLabels(screenH);
    // Closed after the labels so that the signature covers them too.
    batch_.end();
    texts_.endFrame();
}

void UiRenderer::findWidgetStates(World& world, bool pointerHovers) {
    states_.clear();
    GameObject* hovered = nullptr;
    if (pointerHovers) hovered = ui::UIRaycaster::pointerHandlerFor(ui::UIRaycaster::topmostAt(Input::pointerPosition()));
    // Only held pointers count, by what they pressed or are dragging. Targets that are null or not
    // game objects fail the cast and are left out.
    pressed_.clear();
    for (const auto& p : detail::inputState().pointers) {
        if (!p.button.held) continue;
        if (p.pressed)
            if (auto* g = dynamic_cast<GameObject*>(p.pressTarget.get())) pressed_.push_back(g);
        if (p.dragging)
            if (auto* g = dynamic_cast<GameObject*>(p.dragTarget.get())) pressed_.push_back(g);
    }
    world.findObjectsOfType(selectables_);
    for (ui::Selectable* s : selectables_) {
        if (!s->gameObject() || !s->gameObject()->activeInHierarchy() || !s->enabled()) continue;
        const ui::Image* target = nullptr;
        RectTransform* handle = nullptr;
        if (auto* slider = dynamic_cast<ui::Slider*>(s)) handle = slider->handleRect.get();
        if (auto* bar = dynamic_cast<ui::Scrollbar*>(s)) handle = bar->handleRect.get();
        // Sliders and scroll bars tint their handle's image. Without a handle, or without an image
        // on it, the widget's own image is used, as for other widgets.
        if (handle) target = handle->getComponent<ui::Image>();
        if (!target) target = s->getComponent<ui::Image>();
        if (!target) continue;
        WidgetState st = WidgetState::Normal;
        // The order sets the priority: not interactable beats pressed, and pressed beats hovered.
        if (!s->isInteractable())
            st = WidgetState::Disabled;
        else if (std::find(pressed_.begin(), pressed_.end(), s->gameObject()) != pressed_.end())
            st = WidgetState::Pressed;
        else if (hovered == s->gameObject())
            st = WidgetState::Hovered;
        states_.push_back({target, st});
    }
    // By graphic, the last widget to name one deciding its state: an insertion sort keeps equal graphics in
    // order (std::stable_sort would take a buffer every frame).
    for (std::size_t i = 1; i < states_.size(); ++i)
        for (std::size_t k = i; k > 0 && states_[k].first < states_[k - 1].first; --k) std::swap(states_[k], states_[k - 1]);
}

UiRenderer::WidgetState UiRenderer::stateOf(const ui::Image* graphic) const {
    // upper_bound stops after the last entry for the graphic, so the one before it is the deciding
    // widget. With A Normal, B Hovered, B Pressed, looking up B gives Pressed. A graphic no widget
    // names is Normal.
    auto it = std::upper_bound(states_.begin(), states_.end(), graphic,
                               [](const ui::Image* g, const auto& s) { return g < s.first; });
    if (it == states_.begin() || (it - 1)->first != graphic) return WidgetState::Normal;
    return (it - 1)->second;
}

}  // namespace engine
