#include "platform/backends/desktop/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputState.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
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

Rect screenRectOf(const RectTransform::Frame& f) {
    float x0 = f.origin.x + f.scale.x * f.local.xMin(), x1 = f.origin.x + f.scale.x * f.local.xMax();
    float y0 = f.origin.y + f.scale.y * f.local.yMin(), y1 = f.origin.y + f.scale.y * f.local.yMax();
    return Rect::fromMinMax({std::min(x0, x1), std::min(y0, y1)}, {std::max(x0, x1), std::max(y0, y1)});
}

std::optional<Rect> intersect(std::optional<Rect> a, Rect b) {
    if (!a) return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

UiBatch::Vertex vertex(float x, float y, float u, float v, Color c, float glyph = 0) {
    return {x, y, u, v, c.r, c.g, c.b, c.a, glyph};
}

// Where a ray from c at `degrees` leaves the rectangle (c inside it or on its edge).
Vec2 rayToEdge(Rect r, Vec2 c, float degrees) {
    float dx = std::cos(degrees * kPi / 180.0f), dy = std::sin(degrees * kPi / 180.0f);
    float t = 1e30f;
    if (dx > 1e-6f) t = std::min(t, (r.xMax() - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.xMin() - c.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.yMax() - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.yMin() - c.y) / dy);
    if (t > 1e29f || t < 0) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

struct RadialSetup {
    Vec2 centre;
    float start;  // degrees, counter-clockwise from +x
    float total;  // degrees the whole image spans
};

RadialSetup radialSetup(const ui::Image& img, Rect r) {
    const int o = ((img.fillOrigin % 4) + 4) % 4;
    const bool cw = img.fillClockwise;
    Vec2 mid = r.center();
    switch (img.fillMethod) {
        case FillMethod::Radial90: {
            const Vec2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
            // The quadrant each corner opens into, as its counter-clockwise first edge.
            const float lo[4] = {0, 270, 180, 90};
            return {corners[o], cw ? lo[o] + 90 : lo[o], 90};
        }
        case FillMethod::Radial180: {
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
        case WidgetState::Hovered: return {c.r + (1 - c.r) * 0.2f, c.g + (1 - c.g) * 0.2f, c.b + (1 - c.b) * 0.2f, c.a};
        case WidgetState::Pressed: return {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a};
        case WidgetState::Disabled: {
            float grey = (c.r + c.g + c.b) / 3.0f;
            auto dim = [&](float v) { return (v * 0.4f + grey * 0.6f) * 0.6f; };
            return {dim(c.r), dim(c.g), dim(c.b), c.a * 0.6f};
        }
    }
    return c;
}

bool UiRenderer::init(GlTextureCache& textures, std::string& error) {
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
        float want = sprite->rect.width / sprite->rect.height, have = r.width / r.height;
        if (have > want) {
            float w = r.height * want;
            r = Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
        } else {
            float h = r.width / want;
            r = Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
        }
    }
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
    if (img.type != ImageType::Filled || fill >= 1.0f) {
        rectQuad(r);
        return;
    }
    if (fill <= 0) return;
    if (img.fillMethod == FillMethod::Horizontal) {
        float w = r.width * fill;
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
    std::vector<float> steps;  // progress in degrees from the start
    const int n = std::max(2, static_cast<int>(std::ceil(sweep / 6.0f)));
    for (int i = 0; i <= n; ++i) steps.push_back(sweep * static_cast<float>(i) / static_cast<float>(n));
    const Vec2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    for (Vec2 c : corners) {
        Vec2 d = c - s.centre;
        if (d.x * d.x + d.y * d.y < 1e-6f) continue;
        float a = std::atan2(d.y, d.x) * 180.0f / kPi;
        float progress = std::fmod(((a - s.start) * dir) + 720.0f, 360.0f);
        if (progress > 0 && progress < sweep) steps.push_back(progress);
    }
    std::sort(steps.begin(), steps.end());
    Vec2 cuv = uvAt(s.centre);
    UiBatch::Vertex centre = vertex(s.centre.x, s.centre.y, cuv.x, cuv.y, color);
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
    std::vector<ui::TextRun> runs;
    if (text.supportRichText) {
        runs = ui::RichText::parse(text.text, text.fontSize, text.color, text.fontStyle);
    } else {
        bool bold = text.fontStyle == ui::FontStyle::Bold || text.fontStyle == ui::FontStyle::BoldAndItalic;
        bool italic = text.fontStyle == ui::FontStyle::Italic || text.fontStyle == ui::FontStyle::BoldAndItalic;
        runs.push_back({text.text, text.fontSize, bold, italic, text.color});
    }
    drawRuns(runs, r, ppu, text.alignment, text.lineSpacing);
}

void UiRenderer::drawRuns(const std::vector<ui::TextRun>& runs, Rect r, float ppu, ui::TextAnchor alignment,
                          float lineSpacing) {
    std::vector<GlyphQuad> quads = layout_.layout(runs, r, ppu, alignment, lineSpacing);
    batch_.setImage(textures_->white());
    for (const GlyphQuad& q : quads) {
        float topShift = (q.y1 - q.baseline) * q.slant, bottomShift = (q.y0 - q.baseline) * q.slant;
        for (int pass = 0; pass < (q.emboldened ? 2 : 1); ++pass) {
            float dx = static_cast<float>(pass);
            batch_.quad(vertex(q.x0 + bottomShift + dx, q.y0, q.u0, q.v1, q.color, 1),
                        vertex(q.x1 + bottomShift + dx, q.y0, q.u1, q.v1, q.color, 1),
                        vertex(q.x1 + topShift + dx, q.y1, q.u1, q.v0, q.color, 1),
                        vertex(q.x0 + topShift + dx, q.y1, q.u0, q.v0, q.color, 1));
        }
    }
}

void UiRenderer::drawGuiLabels(int height) {
    if (!atlas_.loaded()) return;
    batch_.setClip(std::nullopt);
    for (const ui::GUI::Label& l : ui::GUI::labels()) {
        if (l.text.empty()) continue;
        const ui::FontStyle fs = l.style.fontStyle;
        const bool bold = fs == ui::FontStyle::Bold || fs == ui::FontStyle::BoldAndItalic;
        const bool italic = fs == ui::FontStyle::Italic || fs == ui::FontStyle::BoldAndItalic;
        // The label's rectangle is measured from the top; the batch draws from the bottom.
        Rect r(l.position.x, static_cast<float>(height) - l.position.y - l.position.height, l.position.width,
               l.position.height);
        drawRuns({{l.text, l.style.fontSize, bold, italic, l.style.textColor}}, r, 1, l.style.alignment, 1);
    }
}

void UiRenderer::render(World& world, int width, int height, bool pointerHovers) {
    prepare(world, width, height, pointerHovers);
    draw();
}

void UiRenderer::draw() { batch_.submit(); }

void UiRenderer::prepare(World& world, int width, int height, bool pointerHovers) {
    const int resets = atlas_.resets();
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
    std::vector<Canvas*> roots;
    for (Canvas* c : world.findObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    if (roots.empty() && ui::GUI::labels().empty()) {
        batch_.end();
        return;
    }

    // Widget states this frame, by the graphic they tint.
    std::unordered_map<const ui::Image*, WidgetState> states;
    GameObject* hovered = nullptr;
    if (pointerHovers) hovered = ui::UIRaycaster::pointerHandlerFor(ui::UIRaycaster::topmostAt(Input::pointerPosition()));
    std::unordered_set<const GameObject*> pressed;
    for (const auto& p : detail::inputState().pointers) {
        if (!p.button.held) continue;
        if (p.pressed)
            if (auto* g = dynamic_cast<GameObject*>(p.pressTarget.get())) pressed.insert(g);
        if (p.dragging)
            if (auto* g = dynamic_cast<GameObject*>(p.dragTarget.get())) pressed.insert(g);
    }
    for (ui::Selectable* s : world.findObjectsOfType<ui::Selectable>()) {
        if (!s->gameObject() || !s->gameObject()->activeInHierarchy() || !s->enabled()) continue;
        const ui::Image* target = nullptr;
        RectTransform* handle = nullptr;
        if (auto* slider = dynamic_cast<ui::Slider*>(s)) handle = slider->handleRect.get();
        if (auto* bar = dynamic_cast<ui::Scrollbar*>(s)) handle = bar->handleRect.get();
        if (handle) target = handle->getComponent<ui::Image>();
        if (!target) target = s->getComponent<ui::Image>();
        if (!target) continue;
        WidgetState st = WidgetState::Normal;
        if (!s->isInteractable())
            st = WidgetState::Disabled;
        else if (pressed.count(s->gameObject()))
            st = WidgetState::Pressed;
        else if (hovered == s->gameObject())
            st = WidgetState::Hovered;
        states[target] = st;
    }
    std::unordered_set<const GameObject*> clippers;
    for (ui::ScrollRect* sr : world.findObjectsOfType<ui::ScrollRect>()) {
        if (!sr->isActiveAndEnabled()) continue;
        RectTransform* view = sr->viewport.get();
        clippers.insert(view ? view->gameObject() : sr->gameObject());
    }

    struct Item {
        GameObject* object;
        RectTransform::Frame parent;
        std::optional<Rect> clip;
    };
    for (Canvas* c : roots) {
        std::vector<Item> stack{{c->gameObject(), RectTransform::screenFrame(), std::nullopt}};
        while (!stack.empty()) {
            Item it = stack.back();
            stack.pop_back();
            GameObject* g = it.object;
            if (!g->activeInHierarchy() || g->isDestroyed()) continue;
            RectTransform::Frame own = it.parent;
            std::optional<Rect> clip = it.clip;
            if (auto* rt = g->getComponent<RectTransform>()) {
                own = rt->frameWithin(it.parent);
                Rect screen = screenRectOf(own);
                batch_.setClip(clip);
                if (!clip || (clip->width > 0 && clip->height > 0)) {
                    for (auto& comp : g->components()) {
                        if (!comp->isActiveAndEnabled()) continue;
                        if (auto* img = dynamic_cast<ui::Image*>(comp.get())) {
                            auto st = states.find(img);
                            Color col = st == states.end() ? img->color : tint(img->color, st->second);
                            drawImage(*img, screen, col);
                        } else if (auto* txt = dynamic_cast<ui::Text*>(comp.get())) {
                            drawText(*txt, screen, std::fabs(own.scale.y));
                        }
                    }
                }
                if (clippers.count(g)) clip = intersect(clip, screen);
            } else if (g == c->gameObject()) {
                own = RectTransform::canvasFrame(*c);
            }
            const auto& kids = g->children();
            for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back({*k, own, clip});
        }
    }
    // The immediate-mode labels lie over every canvas.
    drawGuiLabels(screenH);
    batch_.end();
}

}  // namespace engine
