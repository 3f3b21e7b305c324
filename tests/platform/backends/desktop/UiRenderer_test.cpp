// The UI canvas, checked by its pixels against what the scene says: a fill amount's length, a panel shown or
// hidden, text drawn at its sizes, widget states, the layout following the window, and what is drawn on top
// being what the pointer hits.
#include "platform/backends/desktop/UiRenderer.h"

#include <functional>

#include "platform/backends/desktop/FontLibrary.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasWalk.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Scrollbar.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIRaycaster.h"
#include "platform/backends/desktop/DesktopRig.h"

using namespace desktoptest;
using engine::Rect;
using engine::Vec2;
namespace ui = engine::ui;

namespace {
const Rgb kBackground{0x1c, 0x27, 0x33};

bool near(Rgb a, Rgb b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Pixels along a row of the rectangle's middle that pass the test.
template <typename F>
int countAlongRow(const DesktopRig& rig, Rect r, F test) {
    int n = 0;
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) n += test(rig.at(static_cast<float>(x), r.center().y));
    return n;
}

// The rows of the rectangle that hold a light (text) pixel: the drawn text's height.
int inkHeight(const DesktopRig& rig, Rect r) {
    int lo = 100000, hi = -1;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
            if (rig.at(static_cast<float>(x), static_cast<float>(y)).sum() > 500) {
                lo = std::min(lo, y);
                hi = std::max(hi, y);
                break;
            }
    return hi < 0 ? 0 : hi - lo + 1;
}
}  // namespace

TEST(UiRenderer, AFilledImageShowsItsFillAmountOfTheBar) {
    DesktopRig rig("CanvasUI");
    ASSERT_TRUE(rig.opened);
    auto* fill = rig.object("/Canvas/HealthBack/HealthFill")->getComponent<ui::Image>();
    Rect bar = rig.rectOf("/Canvas/HealthBack");
    for (float amount : {0.25f, 0.75f, 1.0f, 0.0f}) {
        fill->setFillAmount(amount);
        rig.frames();
        int red = countAlongRow(rig, bar, reddish);
        EXPECT_NEAR(red, bar.width * amount, 2.0) << "fill " << amount;
    }
}

TEST(UiRenderer, ARadialFillCoversItsShareOfTheImage) {
    DesktopRig rig("CanvasUI");
    rig.frames();
    Rect r = rig.rectOf("/Canvas/Radial");
    auto purple = [](Rgb c) { return c.b > 150 && c.r > 80 && c.g < 100; };
    auto share = [&] {
        int hit = 0, all = 0;
        for (float y = r.y + 1; y < r.yMax() - 1; y += 2)
            for (float x = r.x + 1; x < r.xMax() - 1; x += 2, ++all) hit += purple(rig.at(x, y));
        return static_cast<double>(hit) / all;
    };
    EXPECT_NEAR(share(), 0.25, 0.04);
    // A quarter from the top, clockwise: the upper right quarter.
    EXPECT_TRUE(purple(rig.at(r.x + r.width * 0.75f, r.y + r.height * 0.75f)));
    EXPECT_FALSE(purple(rig.at(r.x + r.width * 0.25f, r.y + r.height * 0.75f)));
    rig.object("/Canvas/Radial")->getComponent<ui::Image>()->setFillAmount(0.6f);
    rig.frames();
    EXPECT_NEAR(share(), 0.6, 0.04);
}

TEST(UiRenderer, APanelIsDrawnOnlyWhileShown) {
    DesktopRig rig("CanvasUI");
    rig.frames();
    Vec2 centre = rig.rectOf("/Canvas/Panel").center();
    Vec2 corner = {rig.rectOf("/Canvas/Panel").x + 4, rig.rectOf("/Canvas/Panel").y + 4};
    EXPECT_TRUE(near(rig.at(corner), kBackground));
    rig.object("/Canvas/Panel")->setActive(true);
    rig.frames();
    EXPECT_TRUE(near(rig.at(corner), {0xf4, 0xf0, 0xe6}));
    EXPECT_GT(rig.at(centre).sum(), 400);
    rig.object("/Canvas/Panel")->setActive(false);
    rig.frames();
    EXPECT_TRUE(near(rig.at(corner), kBackground));
}

// A faded-out overlay (a hit flash at rest) must cost nothing: it changes no pixel, so it is not drawn at all.
TEST(UiRenderer, AFullyTransparentImageIsNotDrawnAndChangesNoPixel) {
    DesktopRig rig("CanvasUI");
    const Rect box = rig.rectOf("/Canvas/Panel");
    const Vec2 corner = {box.x + 4, box.y + 4};
    auto* panel = rig.object("/Canvas/Panel")->getComponent<ui::Image>();
    ASSERT_NE(panel, nullptr);
    const engine::UiRenderer& ui = rig.backend->uiRenderer();
    rig.frames();
    const std::size_t hidden = ui.lastTriangles();
    rig.object("/Canvas/Panel")->setActive(true);
    rig.frames();
    const std::size_t shown = ui.lastTriangles();
    ASSERT_GT(shown, hidden + 2);
    EXPECT_FALSE(near(rig.at(corner), kBackground));

    panel->color.a = 0;
    rig.frames();
    // Only the panel's own rectangle goes; its text (with its own alpha) still draws.
    EXPECT_EQ(ui.lastTriangles(), shown - 2);
    EXPECT_TRUE(near(rig.at(corner), kBackground, 0));
    panel->color.a = 0.01f;
    rig.frames();
    EXPECT_EQ(ui.lastTriangles(), shown);
}

TEST(UiRenderer, ClickingAButtonWithTheMouseRunsItsClickAndShowsThePanel) {
    DesktopRig rig("CanvasUI");
    auto* button = rig.object("/Canvas/ToggleButton")->getComponent<ui::Button>();
    engine::GameObject* panel = rig.object("/Canvas/Panel");
    button->onClick.addListener([panel] { panel->setActive(!panel->activeSelf()); });
    rig.frames();
    Vec2 at = rig.rectOf("/Canvas/ToggleButton").center();
    Vec2 corner = {rig.rectOf("/Canvas/Panel").x + 4, rig.rectOf("/Canvas/Panel").y + 4};
    rig.mouseMove(at);
    rig.mouseButton(at, true);
    rig.frames();
    rig.mouseButton(at, false);
    rig.frames(2);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(near(rig.at(corner), {0xf4, 0xf0, 0xe6}));
    // A press that leaves the button before the release is no click.
    rig.mouseButton(at, true);
    rig.frames();
    rig.mouseMove({at.x, at.y + 200});
    rig.mouseButton({at.x, at.y + 200}, false);
    rig.frames(2);
    EXPECT_TRUE(panel->activeSelf());
}

TEST(UiRenderer, TextIsDrawnInItsRectangleAtTheSizeItsTagsAsk) {
    DesktopRig rig("CanvasUI");
    rig.frames();
    ASSERT_TRUE(rig.backend->uiRenderer().hasFont()) << rig.backend->uiRenderer().fontMessage();
    int small = inkHeight(rig, rig.rectOf("/Canvas/SmallText"));
    int large = inkHeight(rig, rig.rectOf("/Canvas/LargeText"));
    // "small" at 16 and "LARGE" at <size=64>, at the canvas's scale of one half.
    EXPECT_GT(small, 3);
    EXPECT_GT(large, small * 3);
    EXPECT_NEAR(large, 64 * 0.5 * 0.73, 4);  // DejaVu's capitals stand 0.73 of the font size
    // The same text without its tag is drawn at the base size.
    rig.object("/Canvas/LargeText")->getComponent<ui::Text>()->setText("LARGE");
    rig.frames();
    EXPECT_LT(inkHeight(rig, rig.rectOf("/Canvas/LargeText")), large / 2);
    // Nothing is drawn outside the text's rectangle row band (the text is left-aligned in it).
    Rect r = rig.rectOf("/Canvas/SmallText");
    EXPECT_TRUE(near(rig.at(r.xMax() + 20, r.center().y), kBackground));
}

TEST(UiRenderer, ButtonsShowHoverPressedAndDisabledStates) {
    DesktopRig rig("CanvasUI");
    rig.frames();
    auto sample = [&](const char* path) {
        Rect r = rig.rectOf(path);
        return rig.at(r.x + 6, r.y + 6);  // a corner, away from the label
    };
    Rgb normal = sample("/Canvas/HoverButton");
    Rgb disabled = sample("/Canvas/DisabledButton");
    EXPECT_LT(disabled.sum(), normal.sum() - 60);
    Vec2 at = rig.rectOf("/Canvas/HoverButton").center();
    rig.mouseMove(at);
    rig.frames();
    Rgb hovered = sample("/Canvas/HoverButton");
    EXPECT_GT(hovered.sum(), normal.sum() + 30);
    EXPECT_TRUE(near(sample("/Canvas/ToggleButton"), normal, 3));  // only the one under the pointer
    rig.mouseButton(at, true);
    rig.frames();
    Rgb pressed = sample("/Canvas/HoverButton");
    EXPECT_LT(pressed.sum(), normal.sum() - 40);
    rig.mouseButton(at, false);
    rig.frames();
    EXPECT_TRUE(near(sample("/Canvas/HoverButton"), hovered, 3));
    // A disabled button under the pointer stays disabled.
    rig.mouseMove(rig.rectOf("/Canvas/DisabledButton").center());
    rig.frames();
    EXPECT_TRUE(near(sample("/Canvas/DisabledButton"), disabled, 3));
}

TEST(UiRenderer, ASlidersFillAndAScrollBarsHandleFollowTheirValues) {
    DesktopRig rig("CanvasUI");
    auto* slider = rig.object("/Canvas/Slider")->getComponent<ui::Slider>();
    Rect track = rig.rectOf("/Canvas/Slider");
    auto green = [](Rgb c) { return c.g > 150 && c.r < 100; };
    for (float v : {0.5f, 0.8f, 0.1f}) {
        slider->setValue(v);
        rig.frames();
        EXPECT_NEAR(countAlongRow(rig, track, green), track.width * v, 8.0) << v;  // the handle covers a little
    }
    auto* bar = rig.object("/Canvas/Scrollbar")->getComponent<ui::Scrollbar>();
    Rect area = rig.rectOf("/Canvas/Scrollbar");
    auto handle = [](Rgb c) { return c.r > 170 && c.g > 170 && c.b > 170; };
    rig.frames();
    EXPECT_TRUE(handle(rig.at(area.center().x, area.yMax() - 4)));
    EXPECT_FALSE(handle(rig.at(area.center().x, area.y + 4)));
    bar->setValue(0);
    rig.frames(2);
    EXPECT_FALSE(handle(rig.at(area.center().x, area.yMax() - 4)));
    EXPECT_TRUE(handle(rig.at(area.center().x, area.y + 4)));
}

TEST(UiRenderer, AScrollViewsViewportClipsItsContent) {
    DesktopRig rig("CanvasUI");
    rig.frames();
    Rect view = rig.rectOf("/Canvas/Scroll/Viewport");
    Rect row6 = rig.rectOf("/Canvas/Scroll/Viewport/Content/Row5");
    ASSERT_LT(row6.y, view.y);  // the sixth row reaches below the viewport
    Rgb inside = rig.at(view.center().x, view.y + 3);
    Rgb below = rig.at(view.center().x, view.y - 6);
    EXPECT_GT(inside.b, 120);
    EXPECT_TRUE(near(below, kBackground)) << below.r << " " << below.g << " " << below.b;
}

TEST(UiRenderer, TheLayoutFollowsTheWindowsSizeAndAnchors) {
    for (auto [w, h] : {std::pair{640, 360}, std::pair{1280, 720}, std::pair{800, 600}}) {
        DesktopRig rig("CanvasUI", w, h);
        rig.frames();
        const float k = std::sqrt((w / 1280.0f) * (h / 720.0f));  // matching width and height half each
        // The top-right box keeps its margin to the corner, scaled with the canvas.
        Rgb corner = rig.at(w - 1 - (20 + 4) * k, h - 1 - (20 + 4) * k);
        EXPECT_GT(corner.r, 200) << w << "x" << h;
        EXPECT_TRUE(near(rig.at(w - 1 - 8 * k, h - 1 - 8 * k), kBackground)) << w << "x" << h;
        Rect bar = rig.rectOf("/Canvas/HealthBack");
        EXPECT_NEAR(bar.width, 400 * k, 1.0);
        EXPECT_NEAR(bar.x, 20 * k, 1.0);
    }
}

TEST(UiRenderer, AResizedWindowKeepsTheUiAnchored) {
    DesktopRig rig("CanvasUI", 640, 360);
    rig.frames();
    SDL_SetWindowSize(rig.backend->window(), 960, 400);
    rig.windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    rig.frames();
    // The offscreen driver keeps its first drawing surface, so the layout is checked here and the pixels at
    // several window sizes above.
    ASSERT_EQ(rig.backend->width(), 960);
    ASSERT_EQ(engine::Screen::width(), 960);
    ASSERT_EQ(engine::Screen::height(), 400);
    const float k = std::sqrt((960 / 1280.0f) * (400 / 720.0f));
    Rect box = rig.rectOf("/Canvas/TopRight");
    EXPECT_NEAR(box.xMax(), 960 - 20 * k, 0.5);
    EXPECT_NEAR(box.yMax(), 400 - 20 * k, 0.5);
    EXPECT_NEAR(box.width, 80 * k, 0.5);
    Rect bar = rig.rectOf("/Canvas/HealthBack");
    EXPECT_NEAR(bar.x, 20 * k, 0.5);
    EXPECT_NEAR(bar.yMax(), 400 - 20 * k, 0.5);
}

TEST(FontLibrary, FindsDejaVuOrSaysWhichPackageToInstall) {
    engine::FontLibrary installed;
    ASSERT_TRUE(installed.found()) << installed.missingMessage();
    EXPECT_EQ(installed.file(engine::FontFace::Regular).filename(), "DejaVuSans.ttf");
    EXPECT_EQ(installed.file(engine::FontFace::Bold).filename(), "DejaVuSans-Bold.ttf");

    auto empty = std::filesystem::temp_directory_path() / ("tf-nofonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    engine::FontLibrary none({empty});
    EXPECT_FALSE(none.found());
    EXPECT_TRUE(none.file(engine::FontFace::Bold).empty());
    EXPECT_NE(none.missingMessage().find("install the Debian package fonts-dejavu-core"), std::string::npos);
    EXPECT_NE(none.missingMessage().find(empty.string()), std::string::npos);
    engine::GlyphAtlas atlas;
    std::string why;
    EXPECT_FALSE(atlas.load(none, why));
    EXPECT_EQ(why, none.missingMessage());
    std::filesystem::remove_all(empty);
}

// Overlaps where the order decides what shows: a canvas made first but sorted on top, a child over its parent,
// and the later of two siblings over the earlier. At each point the colour on screen is the colour of the
// element the pointer's hit test names, and the order of the walk both take is the drawing order.
TEST(UiRenderer, WhatIsDrawnOnTopIsWhatThePointerHits) {
    DesktopRig rig("");
    ASSERT_TRUE(rig.opened);
    rig.world.resetToEmptyScene();
    auto canvas = [&](const char* name, int order) {
        engine::GameObject* go = rig.world.createObject(name);
        go->addComponent<engine::Canvas>()->sortingOrder = order;
        return go;
    };
    auto element = [&](engine::GameObject* parent, const char* name, Rect r, engine::Color c) {
        engine::GameObject* go = rig.world.createObject(name);
        go->setParent(parent, false);
        auto* rt = go->addComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = {r.width, r.height};
        rt->setAnchoredPosition({r.x, r.y});
        go->addComponent<ui::Image>()->color = c;
        return go;
    };
    const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, yellow{1, 1, 0, 1}, white{1, 1, 1, 1};
    engine::GameObject* front = canvas("Front", 1);  // made first, drawn last
    engine::GameObject* back = canvas("Back", 0);
    element(front, "Red", {100, 100, 120, 80}, red);
    engine::GameObject* greenPanel = element(back, "Green", {160, 60, 200, 200}, green);
    element(greenPanel, "BlueChild", {120, 20, 60, 60}, blue);  // over its parent: (280..340, 80..140)
    element(back, "Yellow", {400, 100, 100, 100}, yellow);
    element(back, "White", {450, 150, 100, 100}, white);  // the later sibling, over Yellow
    rig.frames(2);

    std::vector<std::string> walked;
    ui::CanvasWalk walk;
    walk.walk(rig.world, [&](const ui::CanvasWalk::Element& e) { walked.push_back(e.object.name()); });
    EXPECT_EQ(walked, (std::vector<std::string>{"Green", "BlueChild", "Yellow", "White", "Red"}));

    struct Probe {
        Vec2 at;
        const char* topmost;
        Rgb colour;
    };
    const Probe probes[] = {
        {{180, 150}, "Red", {255, 0, 0}},         // Red over Green: the higher sorting order
        {{250, 70}, "Green", {0, 255, 0}},        // Green alone
        {{300, 100}, "BlueChild", {0, 0, 255}},   // a child over its parent
        {{420, 120}, "Yellow", {255, 255, 0}},    // Yellow alone
        {{475, 175}, "White", {255, 255, 255}},   // the later sibling over the earlier
    };
    for (const Probe& p : probes) {
        engine::GameObject* hit = ui::UIRaycaster::topmostAt(p.at);
        ASSERT_NE(hit, nullptr) << p.topmost;
        EXPECT_EQ(hit->name(), p.topmost);
        EXPECT_TRUE(near(rig.at(p.at), p.colour)) << p.topmost << " at " << p.at.x << "," << p.at.y;
    }
}

// A text is laid out again when what its layout reads changes (its characters, colour, rectangle), not every
// frame, and the change shows.
TEST(UiRenderer, ATextIsLaidOutAgainOnlyWhenItChanges) {
    DesktopRig rig("CanvasUI");
    rig.frames(2);
    ASSERT_TRUE(rig.backend->uiRenderer().hasFont()) << rig.backend->uiRenderer().fontMessage();
    auto* text = rig.object("/Canvas/SmallText")->getComponent<ui::Text>();
    auto* rect = rig.object("/Canvas/SmallText")->getComponent<engine::RectTransform>();
    const engine::UiRenderer& ui = rig.backend->uiRenderer();
    const long long settled = ui.textLayouts();
    ASSERT_GT(settled, 0);
    rig.frames(5);
    EXPECT_EQ(ui.textLayouts(), settled);

    const Rect band = rig.rectOf("/Canvas/SmallText");
    auto lit = [&] {
        int n = 0;
        for (float y = band.y; y < band.yMax(); ++y) n += countAlongRow(rig, {band.x, y, band.width, 1}, [](Rgb c) { return c.sum() > 500; });
        return n;
    };
    const int before = lit();
    struct Change {
        const char* what;
        std::function<void()> apply;
        std::function<bool()> shows;
    };
    const Change changes[] = {
        {"characters", [&] { text->setText(text->text + text->text); }, [&] { return lit() > before; }},
        {"colour", [&] { text->color = {0, 0, 0, 1}; }, [&] { return lit() == 0; }},
        {"rectangle", [&] { rect->sizeDelta.x += 40; }, [] { return true; }},
    };
    for (const Change& c : changes) {
        const long long was = ui.textLayouts();
        c.apply();
        rig.frames();
        EXPECT_EQ(ui.textLayouts(), was + 1) << c.what;
        EXPECT_TRUE(c.shows()) << c.what;
        rig.frames(3);
        EXPECT_EQ(ui.textLayouts(), was + 1) << c.what << ", settled again";
    }
}
