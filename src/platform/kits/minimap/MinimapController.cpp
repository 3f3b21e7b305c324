/*
 * Draws a radar that turns with the followed player, using child objects for the marks and small
 * sprites computed in code. Each lateUpdate refreshes the ring, the arrow and the north label,
 * then walks the objectives, enemies and vehicles. Each target passes through showTarget, which
 * turns its offset into the player's frame, place, which scales it to the box, and showBlip, which
 * draws it with a pooled object. The counter `used` runs through all three groups, so they share
 * one pool, and whatever lies beyond it at the end is hidden.
 */
#include "platform/kits/minimap/MinimapController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/core/Asset.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/world/World.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/character/CharacterMotor.h"
#include "platform/kits/flight/FlightDamage.h"

namespace kits {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;

constexpr float kNorthSize = 18;

// A white mark on a clear square, made once per process and kept in the asset store. `shade` gives the grey
// level of a point (pixel units, y down), or a negative value outside the mark; 4 x 4 samples a pixel smooth
// the edge. The grey rim darkens the tint, so a mark reads over a bright scene as well as over the dark box.
template <typename Shade>
engine::Sprite* markSprite(const char* name, int side, Shade shade) {
    // The name is the cache key: a second shape under a name already taken would get the first
    // one's sprite, so each mark needs its own.
    if (auto* s = engine::Assets::find<engine::Sprite>(name)) return s;
    engine::Image img;
    img.width = img.height = side;
    img.pixels.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            float covered = 0, grey = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    float g = shade(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4,
                                    static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4);
                    // A sample outside the mark adds neither coverage nor grey, so edge pixels
                    // keep the mark's own tone and only turn more transparent.
                    if (g < 0) continue;
                    covered += 1;
                    grey += g;
                }
            std::uint8_t* px = img.pixels.data() + (static_cast<std::size_t>(y) * side + x) * 4;
            // The grey is averaged over the covered samples alone, while alpha counts all 16. A
            // pixel with 4 white samples gets level 255 and alpha 64. The test on `covered` avoids
            // dividing by zero in empty pixels.
            const auto level = static_cast<std::uint8_t>(std::lround(covered > 0 ? grey / covered * 255 : 0));
            px[0] = px[1] = px[2] = level;
            px[3] = static_cast<std::uint8_t>(std::lround(covered / 16 * 255));
        }
    auto* tex = engine::Assets::create<engine::Texture>(name);
    tex->setImage(std::move(img));
    return engine::Sprite::createWhole(tex);
}

constexpr float kRimGrey = 0.3f;

engine::Sprite* dotSprite() {
    return markSprite("MinimapDot", 32, [](float x, float y) {
        const float d = std::hypot(x - 16, y - 16);
        // White out to 12 pixels from the centre, then a grey rim 3 pixels wide; the radius of 15
        // leaves a clear pixel inside the 32-pixel square.
        return d > 15 ? -1.0f : d > 12 ? kRimGrey : 1.0f;
    });
}

// A square stood on its corner, for vehicles.
engine::Sprite* diamondSprite() {
    return markSprite("MinimapDiamond", 32, [](float x, float y) {
        // The sum of the two distances is constant along a square stood on its corner, so the same
        // kind of threshold as the dot's gives a diamond.
        const float d = std::fabs(x - 16) + std::fabs(y - 16);
        return d > 15.5f ? -1.0f : d > 12 ? kRimGrey : 1.0f;
    });
}

// Inside the five-pointed star of outer radius r about (16, 16), one point up.
bool inStar(float x, float y, float r) {
    constexpr float kPi = 3.14159265f;
    Vec2 corners[10];
    for (int i = 0; i < 10; ++i) {
        // Starts at -90 degrees, which is the top because y runs down, and steps 36 degrees. Even
        // corners are the points at r, odd ones the inner corners at 0.45 r.
        const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float radius = i % 2 == 0 ? r : r * 0.45f;
        corners[i] = {16 + radius * std::cos(a), 16 + radius * std::sin(a)};
    }
    // Even-odd rule over the outline.
    bool inside = false;
    for (int i = 0, j = 9; i < 10; j = i++) {
        const Vec2 a = corners[i], b = corners[j];
        // The first test passes only when the edge's ends lie on different sides of the height y,
        // so b.y - a.y cannot be zero in the division.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// A star, for the objectives.
engine::Sprite* starSprite() {
    return markSprite("MinimapStar", 32, [](float x, float y) {
        if (!inStar(x, y, 15.5f)) return -1.0f;
        // A smaller star about the same centre is white; what lies between the two outlines is the
        // rim.
        return inStar(x, y, 11.5f) ? 1.0f : kRimGrey;
    });
}

// A thin circle, for the half-range ring.
engine::Sprite* ringSprite() {
    return markSprite("MinimapRing", 64, [](float x, float y) {
        const float d = std::hypot(x - 32, y - 32);
        // A band 2 pixels wide, all white and without a rim, so the ring takes the tint's full
        // colour.
        return d > 31.5f || d < 29.5f ? -1.0f : 1.0f;
    });
}

// Which side of the line a -> b the point p lies on (image coordinates).
float side(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

bool inTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    // Accepts all signs alike either way round, so the corners' order does not matter. A point on
    // an edge counts as inside, which leaves no seam where the arrow's two triangles meet.
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

// An arrowhead pointing up: tip, right barb, notch, left barb.
bool inArrow(Vec2 p, float scale) {
    // The point that scaling shrinks towards, which lies inside the arrowhead. At scale 0.72 the
    // tip moves from y 1.5 to 6.4 and the notch from 22.5 to 21.52, so the smaller arrow stays
    // within the larger and leaves a rim.
    const Vec2 c{16, 19};
    auto at = [&](float x, float y) { return Vec2{c.x + (x - c.x) * scale, c.y + (y - c.y) * scale}; };
    const Vec2 tip = at(16, 1.5f), right = at(29.5f, 30), notch = at(16, 22.5f), left = at(2.5f, 30);
    return inTriangle(tip, right, notch, p) || inTriangle(tip, notch, left, p);
}

engine::Sprite* arrowSprite() {
    return markSprite("MinimapArrow", 32, [](float x, float y) {
        if (!inArrow({x, y}, 1)) return -1.0f;
        return inArrow({x, y}, 0.72f) ? 1.0f : kRimGrey;
    });
}

// Pushes a point out (or in) along its direction from the centre onto the rectangle |x| = hx, |y| = hy.
Vec2 toEdge(Vec2 p, float hx, float hy) {
    const float inf = std::numeric_limits<float>::infinity();
    // A coordinate near zero never reaches its side of the box, so its factor is infinite and the
    // other one decides.
    const float tx = std::fabs(p.x) > 1e-6f ? hx / std::fabs(p.x) : inf;
    const float ty = std::fabs(p.y) > 1e-6f ? hy / std::fabs(p.y) : inf;
    // The smaller factor is the side met first. With hx = hy = 60, the point (30, 40) has factors
    // 2 and 1.5 and lands on (45, 60).
    const float t = std::min(tx, ty);
    // The centre itself has no direction; it goes to the middle of the top edge.
    return t == inf ? Vec2{0, hy} : Vec2{p.x * t, p.y * t};
}

// Living as the kits show it: the health's dead flag, the motor's single death, a flier's spent hit points.
bool alive(const GameObject& g) {
    // A component that is absent is no evidence of death, so an object with none of the three
    // counts as living until it is destroyed.
    if (auto* h = g.getComponent<CharacterHealth>(); h && h->dead) return false;
    if (auto* m = g.getComponent<CharacterMotor>(); m && !m->isAlive()) return false;
    if (auto* f = g.getComponent<FlightDamage>(); f && f->hitPoints <= 0) return false;
    return !g.isDestroyed();
}

void setShown(GameObject* go, bool on) {
    // Called every frame for the marks, so it touches the object only when its state really
    // changes.
    if (go && go->activeSelf() != on) go->setActive(on);
}

}  // namespace

GameObject* MinimapController::makeChild(GameObject& parent, const char* name, float size) {
    GameObject* go = world()->createObject(name, gameObject()->scene());
    go->setParent(&parent, false);
    auto* rt = go->addComponent<RectTransform>();
    rt->sizeDelta = {size, size};
    return go;
}

void MinimapController::buildMarkers() {
    // Made again only when one went missing: the rest go too, so the box holds one set.
    for (engine::Ref<GameObject>* made : {&ring_, &layer_, &north_, &playerMarker_})
        if (*made) engine::destroy(made->get());
    // The old blips belonged to the layer just destroyed; with the pool empty, showBlip makes new
    // ones under the new layer.
    pool_.clear();
    // The order of creation is the order of the siblings: the ring lies under the blips, and the
    // north label and the player's arrow over them. The ring starts at size 0 because lateUpdate
    // sizes it from the box.
    GameObject* ring = makeChild(*gameObject(), "Ring", 0);
    auto* ringImage = ring->addComponent<engine::ui::Image>();
    ringImage->sprite = ringSprite();
    ringImage->raycastTarget = false;
    ring_ = ring;

    GameObject* layer = world()->createObject("Blips", gameObject()->scene());
    layer->setParent(gameObject(), false);
    auto* lrt = layer->addComponent<RectTransform>();
    // Anchored to all four corners with no size difference, the layer fills the box and follows
    // its size, so blip positions count from the same centre as the arrow.
    lrt->anchorMin = {0, 0};
    lrt->anchorMax = {1, 1};
    lrt->sizeDelta = {0, 0};
    layer_ = layer;

    GameObject* north = makeChild(*gameObject(), "North", kNorthSize);
    auto* label = north->addComponent<engine::ui::Text>();
    label->text = "N";
    label->font = "DejaVu Sans";
    label->fontSize = 13;
    label->fontStyle = engine::ui::FontStyle::Bold;
    label->alignment = engine::ui::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    north_ = north;

    GameObject* marker = makeChild(*gameObject(), "PlayerMarker", playerSize);
    auto* img = marker->addComponent<engine::ui::Image>();
    img->sprite = arrowSprite();
    img->raycastTarget = false;
    playerMarker_ = marker;
}

void MinimapController::start() { buildMarkers(); }

bool MinimapController::place(float mx, float my, float halfW, float halfH, float inset, Vec2& at,
                              bool& atEdge) const {
    // The inset is half the marker's size, so a marker on the edge still lies wholly inside the
    // box.
    const float hx = halfW - inset, hy = halfH - inset;
    if (hx <= 0 || hy <= 0) return false;
    // The shorter side sets one scale for both axes, so distances are not stretched. With hx 95,
    // hy 75 and range 60, k is 1.25: a target 40 m ahead lands on (0, 50), and one 70 m to the
    // right on (87.5, 0), still inside the longer side. One 90 m to the right would be at 112.5
    // and goes to the edge. The floor of 0.01 keeps a zero or negative range from dividing by zero
    // or mirroring the map.
    const float k = std::min(hx, hy) / std::max(range, 0.01f);
    const Vec2 p{mx * k, my * k};
    atEdge = std::fabs(p.x) > hx || std::fabs(p.y) > hy;
    if (!atEdge) {
        at = p;
        return true;
    }
    if (!showDistantAtEdge) return false;
    at = toEdge(p, hx, hy);
    return true;
}

const engine::Sprite* MinimapController::enemySprite() { return dotSprite(); }
const engine::Sprite* MinimapController::vehicleSprite() { return diamondSprite(); }
const engine::Sprite* MinimapController::objectiveSprite() { return starSprite(); }

void MinimapController::showBlip(std::size_t index, Vec2 at, float size, Color color, Mark mark) {
    // The caller counts up from 0, so the pool grows by one slot at a time and is kept for later
    // frames.
    if (index >= pool_.size()) pool_.resize(index + 1);
    // Also true for a slot whose object has since been destroyed; it is made again in place.
    if (!pool_[index]) {
        GameObject* blip = makeChild(*layer_, "Blip", blipSize);
        auto* img = blip->addComponent<engine::ui::Image>();
        img->raycastTarget = false;
        pool_[index] = blip;
    }
    GameObject* blip = pool_[index].get();
    setShown(blip, true);
    if (auto* rt = blip->getComponent<RectTransform>()) {
        // A slot is not tied to a target: it may stand for another one, of another kind, each
        // frame. Position, size, colour and sprite are therefore all set anew.
        rt->setAnchoredPosition(at);
        rt->sizeDelta = {size, size};
    }
    if (auto* img = blip->getComponent<engine::ui::Image>()) {
        img->color = color;
        engine::Sprite* sprite = mark == Mark::Vehicle ? diamondSprite() : mark == Mark::Objective ? starSprite() : dotSprite();
        if (img->sprite.get() != sprite) img->sprite = sprite;
    }
}

void MinimapController::showTarget(Vec3 where, Mark mark, Color color, float size, Vec3 from, float fx, float fz,
                                   float halfW, float halfH, std::size_t& used) {
    const Vec3 d = where - from;
    // Ground offset in the player's frame: x to the right, y ahead.
    const float mx = d.x * fz - d.z * fx, my = d.x * fx + d.z * fz;
    Vec2 at;
    bool atEdge = false;
    if (!place(mx, my, halfW, halfH, size * 0.5f, at, atEdge)) return;
    if (atEdge) {
        // Done after place, so the inset came from the full size and the shrunken marker sits
        // slightly inside the edge.
        color.a *= edgeBlipAlpha;
        size *= edgeBlipScale;
    }
    // The index is taken only here, after the hidden targets have returned, so the slots in use
    // have no gaps.
    showBlip(used++, at, size, color, mark);
}

void MinimapController::showTargets(const std::string& tag, Mark mark, Color color, Vec3 from, float fx, float fz,
                                    float halfW, float halfH, std::size_t& used) {
    if (tag.empty()) return;
    const GameObject* self = player.get();
    world()->findAllWithTag(tag, tagged_);
    for (GameObject* g : tagged_) {
        // The player may carry the searched tag too and must not appear as a blip under its own
        // arrow.
        if (g == self || !alive(*g)) continue;
        showTarget(g->transform().position(), mark, color, blipSize, from, fx, fz, halfW, halfH, used);
    }
}

void MinimapController::lateUpdate() {
    if (!layer_ || !playerMarker_ || !north_ || !ring_) buildMarkers();
    auto* rt = getComponent<RectTransform>();
    GameObject* p = player.get();
    std::size_t used = 0;
    if (rt && p) {
        const engine::Rect box = rt->rect();
        const float halfW = box.width * 0.5f, halfH = box.height * 0.5f;
        const Vec3 f = p->transform().forward();
        const float len = std::hypot(f.x, f.z);
        // Looking nearly straight up or down leaves hardly any ground direction to normalise, so
        // the last heading stays and the map does not spin.
        if (len > 1e-4f) {
            headingX_ = f.x / len;
            headingZ_ = f.z / len;
        }
        // Half the range, all round: the map turns, the ring does not need to.
        setShown(ring_.get(), true);
        if (auto* ringRect = ring_->getComponent<RectTransform>()) {
            // Used as the ring's diameter, this is the distance an enemy at full range has from
            // the centre, so the radius is half of it. With a half side of 80 and blips of 11 it
            // is 74.5, and the radius 37.25 matches 30 m at range 60.
            const float across = std::max(0.0f, std::min(halfW, halfH) - blipSize * 0.5f);
            ringRect->sizeDelta = {across, across};
        }
        if (auto* img = ring_->getComponent<engine::ui::Image>()) img->color = ringColor;

        setShown(playerMarker_.get(), true);
        if (auto* mrt = playerMarker_->getComponent<RectTransform>()) {
            mrt->setAnchoredPosition({0, 0});
            mrt->sizeDelta = {playerSize, playerSize};
        }
        if (auto* img = playerMarker_->getComponent<engine::ui::Image>()) img->color = playerColor;

        // World north (+z) seen from the player's frame, on the rim.
        setShown(north_.get(), true);
        if (auto* nrt = north_->getComponent<RectTransform>())
            nrt->setAnchoredPosition(toEdge({-headingX_, headingZ_}, halfW - kNorthSize * 0.5f,
                                            halfH - kNorthSize * 0.5f));
        if (auto* label = north_->getComponent<engine::ui::Text>()) label->color = northColor;

        const Vec3 from = p->transform().position();
        // Objectives first: drawn under the enemies that gather round them.
        if (GameObject* places = objectiveMarkers.get())
            for (GameObject* o : places->children())
                if (o->activeInHierarchy())
                    showTarget(o->transform().position(), Mark::Objective, objectiveColor, objectiveSize, from,
                               headingX_, headingZ_, halfW, halfH, used);
        showTargets(enemyTag, Mark::Enemy, enemyColor, from, headingX_, headingZ_, halfW, halfH, used);
        showTargets(vehicleTag, Mark::Vehicle, vehicleColor, from, headingX_, headingZ_, halfW, halfH, used);
    } else {
        setShown(playerMarker_.get(), false);
        setShown(north_.get(), false);
        setShown(ring_.get(), false);
    }
    // Hides what an earlier, fuller frame left over; without a player `used` is still 0, so every
    // blip goes.
    for (std::size_t i = used; i < pool_.size(); ++i) setShown(pool_[i].get(), false);
}

// Only the settings are listed; the marker objects, the pool and the heading are rebuilt while
// running.
void MinimapController::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("player", player);
    v.field("range", range);
    v.field("showDistantAtEdge", showDistantAtEdge);
    v.field("enemyTag", enemyTag);
    v.field("vehicleTag", vehicleTag);
    v.field("objectiveMarkers", objectiveMarkers);
    v.field("playerColor", playerColor);
    v.field("enemyColor", enemyColor);
    v.field("vehicleColor", vehicleColor);
    v.field("objectiveColor", objectiveColor);
    v.field("northColor", northColor);
    v.field("ringColor", ringColor);
    v.field("playerSize", playerSize);
    v.field("blipSize", blipSize);
    v.field("objectiveSize", objectiveSize);
    v.field("edgeBlipScale", edgeBlipScale);
    v.field("edgeBlipAlpha", edgeBlipAlpha);
}

}  // namespace kits

TF_COMPONENT(kits::MinimapController, [](auto& c) { c.method("setPlayer", &kits::MinimapController::setPlayer); });
