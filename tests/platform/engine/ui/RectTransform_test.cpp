// Layout of UI rectangles on the screen: anchors, pivot, size, parents, canvas scaling.
#include <gtest/gtest.h>

#include "platform/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class RectTest : public uitest::UiWorld {
protected:
    RectTransform* rect(GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos, Vec2 size) {
        auto* go = world.createObject("E");
        go->setParent(parent, false);
        auto* rt = go->addComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->setAnchoredPosition(pos);
        rt->sizeDelta = size;
        return rt;
    }
};

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(RectTest, AnchorsPivotAndSizePlaceTheRectangle) {
    Screen::setSize(1000, 500);
    GameObject* root = canvas();
    // Centred on the screen, 200 x 100.
    expectRect(rect(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100})->screenRect(), 400, 200, 200, 100);
    // Pinned to the top-right corner by its own top-right corner, 10 px in.
    expectRect(rect(root, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 40})->screenRect(), 940, 450, 50, 40);
    // Stretched across the bottom with a 20 px margin each side, 30 tall.
    auto* band = rect(root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-40, 30});
    expectRect(band->screenRect(), 20, 5, 960, 30);
    EXPECT_NEAR(band->width(), 960, 1e-3f);
    // A child in the band's left half.
    expectRect(rect(band->gameObject(), {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0})->screenRect(), 20, 5, 480, 30);
}

TEST_F(RectTest, ScaleAndTheObjectsPositionMoveAndSizeIt) {
    Screen::setSize(1000, 500);
    GameObject* root = canvas();
    auto* rt = rect(root, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {40, 20});
    rt->transform().setLocalScale({2, 3, 1});
    expectRect(rt->screenRect(), 60, 70, 80, 60);
    rt->transform().setLocalPosition({200, 100, 0});  // the anchored position is the local position
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{200, 100}));
    expectRect(rt->screenRect(), 160, 70, 80, 60);
    rt->setSize({10, 10});
    EXPECT_EQ(rt->sizeDelta, (Vec2{10, 10}));
}

TEST_F(RectTest, ACanvasScalesWithTheScreenAgainstItsReferenceResolution) {
    Screen::setSize(1600, 1200);
    GameObject* root = canvas();
    auto* c = root->getComponent<Canvas>();
    c->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    c->referenceResolution = {800, 600};
    EXPECT_FLOAT_EQ(c->effectiveScaleFactor(), 2.0f);
    EXPECT_EQ(c->size(), (Vec2{800, 600}));
    auto* rt = rect(root, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50});  // top-right, 100 x 50 canvas units
    expectRect(rt->screenRect(), 1400, 1100, 200, 100);
    EXPECT_TRUE(rt->containsScreenPoint({1500, 1150}));
    EXPECT_FALSE(rt->containsScreenPoint({1300, 1150}));

    Screen::setSize(1600, 600);  // wider: match width gives 2, height 1, halfway sqrt(2)
    c->matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(c->effectiveScaleFactor(), std::sqrt(2.0f), 1e-5f);
}

}  // namespace

namespace {

// A reserved strip (a banner) at the bottom: every other root canvas lays out above it, the strip's own canvas
// keeps the whole screen, and once the strip is gone or hidden the screen is whole again.
TEST_F(RectTest, RootCanvasesLayOutAboveAReservedBottomStrip) {
    Screen::setSize(1000, 500);
    GameObject* game = canvas("Game");
    auto* full = rect(game, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* bottomButton = rect(game, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {100, 40});
    GameObject* bannerCanvas = canvas("Banner", 900);
    auto* strip = rect(bannerCanvas, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {400, 60});
    Canvas::reserveBottomStrip(strip);
    expectRect(strip->screenRect(), 300, 0, 400, 60);
    expectRect(full->screenRect(), 0, 60, 1000, 440);
    expectRect(bottomButton->screenRect(), 450, 60, 100, 40);
    EXPECT_GE(bottomButton->screenRect().yMin(), strip->screenRect().yMax());

    bannerCanvas->setActive(false);
    expectRect(full->screenRect(), 0, 0, 1000, 500);
    bannerCanvas->setActive(true);
    expectRect(full->screenRect(), 0, 60, 1000, 440);
    Canvas::reserveBottomStrip(nullptr);
    expectRect(bottomButton->screenRect(), 450, 0, 100, 40);
}

}  // namespace
