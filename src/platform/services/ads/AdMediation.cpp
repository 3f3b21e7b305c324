/*
 * Takes ad calls, logs them and builds placeholder UI objects in the current world. One shared
 * State holds the consent flag, references to the banner, full-screen and native placeholders, and
 * the loaded rewarded placements. A show call records first, then gives up quietly if no scene is
 * active or ads are hidden; otherwise the small helpers assemble canvas, image and label. Icons
 * are not kept in State: they are found again by object name under their slot.
 */
#include "platform/services/ads/AdMediation.h"

#include <map>
#include <set>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/world/World.h"
#include "platform/services/ads/AdCallLog.h"
#include "platform/services/ads/HouseAdPlaceholder.h"

namespace services {

namespace {

using engine::GameObject;
using engine::Ref;

// The house style: one accent hue on a dark card.
constexpr engine::Color kAccent{0.16f, 0.55f, 0.85f, 1.0f};
constexpr engine::Color kCard{0.10f, 0.12f, 0.16f, 0.96f};
constexpr engine::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};

// The banner and the full-screen placeholder have one slot each, whatever the placement; native
// ads have one per placement number.
struct State {
    bool initialized = false;
    bool consent = false;
    Ref<GameObject> banner;
    Ref<GameObject> fullScreen;
    std::map<int, Ref<GameObject>> natives;
    std::set<int> rewardedLoaded;
};
// Built on first use, so it does not depend on the order in which other statics are initialised.
State& state() {
    static State s;
    return s;
}

void record(std::string call, int placement) { AdCallLog::record(std::move(call) + " " + std::to_string(placement)); }

// Null unless the current world has an active scene; callers must test it before creating objects.
engine::World* world() {
    engine::World* w = engine::World::current();
    return w && w->activeScene() ? w : nullptr;
}

// The reference is cleared even if its object is already gone, so the slot can be reused at once.
void destroyNow(Ref<GameObject>& ref) {
    if (ref) engine::destroy(ref.get());
    ref.reset();
}

// With both anchors on one point, size is the actual size; with anchors spread over the parent it
// is added to the parent's, which is why fill passes zero.
engine::RectTransform* rect(GameObject* go, engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot,
                            engine::Vec2 size, engine::Vec2 position) {
    auto* rt = go->getComponent<engine::RectTransform>();
    if (!rt) rt = go->addComponent<engine::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->setAnchoredPosition(position);
    return rt;
}

// A child filling its parent.
GameObject* fill(engine::World& w, GameObject* parent, const std::string& name) {
    GameObject* go = w.createObject(name);
    go->setParent(parent, false);
    rect(go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    return go;
}

void label(engine::World& w, GameObject* parent, const std::string& text, int size) {
    GameObject* go = fill(w, parent, "Label");
    auto* t = go->addComponent<engine::ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = engine::ui::TextAnchor::MiddleCenter;
    // The text lies over the close button's image and must not catch the tap meant for it.
    t->raycastTarget = false;
}

GameObject* rootCanvas(engine::World& w, const std::string& name, int order) {
    GameObject* go = w.createObject(name);
    auto* canvas = go->addComponent<engine::Canvas>();
    canvas->sortingOrder = order;
    canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    // Sizes in this file are in units of this reference screen: the 640 by 360 card spans half its
    // width and half its height.
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 0.5f;
    return go;
}

// An interstitial or a rewarded video: a backdrop that takes every tap, a card and a close button.
void showFullScreen(const char* objectName, const std::string& text) {
    engine::World* w = world();
    if (!w || AdMediation::isHideAds()) return;
    State& s = state();
    // Interstitials and rewarded videos share this slot, so a new one replaces whichever is up.
    destroyNow(s.fullScreen);
    // Sorted above the banner's 900, so the backdrop covers the banner too.
    GameObject* root = rootCanvas(*w, objectName, 1000);
    GameObject* backdrop = fill(*w, root, "Backdrop");
    backdrop->addComponent<engine::ui::Image>()->color = kBackdrop;
    GameObject* card = w->createObject("Card");
    card->setParent(backdrop, false);
    rect(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {640, 360}, {0, 0});
    card->addComponent<engine::ui::Image>()->color = kCard;
    label(*w, card, text, 28);
    GameObject* closeButton = w->createObject("Close");
    closeButton->setParent(card, false);
    // Anchor and pivot are both the card's top right corner, so the offset leaves the button 8
    // units inside each edge.
    rect(closeButton, {1, 1}, {1, 1}, {1, 1}, {64, 64}, {-8, -8});
    closeButton->addComponent<engine::ui::Image>()->color = kAccent;
    auto* button = closeButton->addComponent<engine::ui::Button>();
    label(*w, closeButton, "X", 28);
    auto* placeholder = root->addComponent<HouseAdPlaceholder>();
    // Opened at 12.0 seconds of real time, it closes at 15.0, even while the game's time scale is
    // 0.
    placeholder->closeAt = engine::Time::realtimeSinceStartup() + AdMediation::kFullScreenSeconds;
    // Bound by name: it must match the method name HouseAdPlaceholder registers.
    button->onClick.addBinding(placeholder, "close");
    s.fullScreen = root;
}

}  // namespace

void AdMediation::initialize(bool userConsent) {
    State& s = state();
    s.initialized = true;
    s.consent = userConsent;
    AdCallLog::record(std::string("Initialize ") + (userConsent ? "true" : "false"));
}

bool AdMediation::initialized() { return state().initialized; }
bool AdMediation::userConsent() { return state().consent; }

void AdMediation::hideBanner() {
    AdCallLog::record("HideBanner");
    destroyNow(state().banner);
}

void AdMediation::showBanner(int placement) {
    record("ShowBanner", placement);
    State& s = state();
    // Done before the checks below, so a call made while ads are hidden still takes the old banner
    // down.
    destroyNow(s.banner);
    engine::World* w = world();
    if (!w || isHideAds()) return;
    GameObject* root = rootCanvas(*w, kBannerObject, 900);
    GameObject* strip = w->createObject("Banner");
    strip->setParent(root, false);
    rect(strip, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {640, 80}, {0, 0});
    strip->addComponent<engine::ui::Image>()->color = kCard;
    label(*w, strip, "House ad - banner " + std::to_string(placement), 24);
    // The banner's strip is the screen's own: the game's canvases lay out above it.
    engine::Canvas::reserveBottomStrip(strip->getComponent<engine::RectTransform>());
    s.banner = root;
}

void AdMediation::showInterstitial(int placement) {
    record("ShowInterstitial", placement);
    showFullScreen(kInterstitialObject, "House ad - interstitial " + std::to_string(placement));
}

void AdMediation::showNativeAd(GameObject* panel, int placement) {
    record("ShowNativeAd", placement);
    State& s = state();
    // Indexing adds an empty entry for a placement not seen before, and destroyNow does nothing
    // with an empty reference.
    destroyNow(s.natives[placement]);
    engine::World* w = world();
    if (!w || !panel || panel->isDestroyed() || isHideAds()) return;
    GameObject* go = fill(*w, panel, kNativeObject);
    go->addComponent<engine::ui::Image>()->color = kCard;
    label(*w, go, "House ad - native " + std::to_string(placement), 22);
    s.natives[placement] = go;
}

void AdMediation::hideNativeAd(int placement) {
    record("HideNativeAd", placement);
    State& s = state();
    auto found = s.natives.find(placement);
    // Hiding a placement that has no entry is only logged.
    if (found == s.natives.end()) return;
    destroyNow(found->second);
    s.natives.erase(found);
}

// The slot decides which icon is meant; the placement only goes into the log and the label.
void AdMediation::showAdIcon(GameObject* slot, int placement) {
    record("ShowAdIcon", placement);
    engine::World* w = world();
    if (!w || !slot || slot->isDestroyed() || isHideAds()) return;
    // One icon a slot: showing again replaces it.
    for (GameObject* child : slot->children())
        if (child->name() == kIconObject) engine::destroy(child);
    GameObject* go = fill(*w, slot, kIconObject);
    go->addComponent<engine::ui::Image>()->color = kAccent;
    label(*w, go, "Ad " + std::to_string(placement), 18);
}

// Removes the slot's icon whichever placement it was shown for.
void AdMediation::hideAdIcon(GameObject* slot, int placement) {
    record("HideAdIcon", placement);
    if (!slot || slot->isDestroyed()) return;
    for (GameObject* child : slot->children())
        if (child->name() == kIconObject) engine::destroy(child);
}

void AdMediation::showRewardedVideo(int placement) {
    record("ShowRewardedVideo", placement);
    State& s = state();
    // Showing uses up the load: after loading and showing placement 2, it is unavailable until
    // loaded again.
    s.rewardedLoaded.erase(placement);
    showFullScreen(kRewardedObject, "House ad - rewarded video " + std::to_string(placement));
}

void AdMediation::loadRewardedVideo(int placement) {
    record("LoadRewardedVideo", placement);
    // Loading is immediate here, and loading a placement twice counts once.
    state().rewardedLoaded.insert(placement);
}

bool AdMediation::isRewardedVideoAvailable(int placement) { return state().rewardedLoaded.count(placement) > 0; }

// Read from the stored settings on each call, so a change takes effect at the next show; only the
// value 1 hides ads.
bool AdMediation::isHideAds() { return engine::Prefs::getInt(kHideAdsKey) == 1; }

std::string AdMediation::rateUsLink(const std::string& packageName) { return "market://details?id=" + packageName; }

std::string AdMediation::moreAppsLink(const std::string& developerName) {
    return "market://search?q=pub:" + developerName;
}

// Drops the references without destroying the objects, and leaves AdCallLog's records alone.
void AdMediation::reset() {
    State& s = state();
    s.initialized = false;
    s.consent = false;
    s.banner.reset();
    s.fullScreen.reset();
    s.natives.clear();
    s.rewardedLoaded.clear();
}

}  // namespace services
