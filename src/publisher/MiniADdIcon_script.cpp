/*
 * Runs the promotion icon as a state machine advanced by the GUI pass, by routines and by
 * re-enabling. onGUI draws an address in one pass and takes it up in the next; GetAddPackage then
 * fetches the picture and showIcon puts it on the renderer the object has. In a rotating widget
 * one timed routine loads a next product while another asks for the slide, and whichever is done
 * last sets it going. The slide's end makes the next product the shown one and repeats the cycle.
 * tempaddsprite and switchtempaddsprite may share one sprite, so check both before releasing.
 */
#include "publisher/MiniADdIcon_script.h"

#include <algorithm>
#include <limits>

#include "platform/engine/app/Application.h"
#include "platform/engine/core/Asset.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "publisher/sdk/LayerLog.h"
#include "platform/engine/random/Random.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "publisher/ContentFiles.h"
#include "publisher/IconFetch.h"
#include "publisher/IconRetries.h"
#include "publisher/sdk/BrevantAds.h"
#include "publisher/StoreLinks.h"

using PlomaraAdSdk::BrevantAds;
using publisher::ContentFiles;
using publisher::IconFetch;
using publisher::IconRetries;

namespace {

constexpr const char* kSpriteShader = "Sprites/Default";
const std::string kStorePrefix = "market://details?id=";

// The candidate list is built on every platform (see BrevantAds::getIDs).
bool noCandidates() { return BrevantAds::arlist.empty(); }

}  // namespace

void MiniADdIcon_script::start() {
    step = Step::Choosing;
    recursivecalls = 0;
    engine::GameObject* go = gameObject();
    if (go->childCount() == 0) {
        switchadicon = false;
    } else {
        child = go->child(0);
        startMarker = transform().localPosition();
        const auto* rect = getComponent<engine::RectTransform>();
        // The slide runs to x = -width at the same height and depth: a widget 120 wide ends at x =
        // -120. Without a RectTransform the end is x = 0.
        endMarker = {rect ? -rect->width() : 0.0f, startMarker.y, startMarker.z};
    }
    checkshowadd = true;
    url.clear();
    miniicon_url.clear();
    tempaddpackage.clear();
    switchtempaddpackage.clear();
    auto* image = getComponent<engine::ui::Image>();
    auto* spriteRenderer = getComponent<engine::SpriteRenderer>();
    if (image) image->setEnabled(false);
    if (spriteRenderer) spriteRenderer->setEnabled(false);
    if (!image && !getComponent<engine::MeshFilter>() && !spriteRenderer) checkshowadd = false;
    if (noCandidates()) go->setActive(false);
}

void MiniADdIcon_script::onEnable() {
    if (noCandidates()) {
        gameObject()->setActive(false);
        return;
    }
    if (step == Step::Choosing) return;
    if (nextReady()) {
        // A ready or interrupted slide starts again from its beginning, because
        // switchicontransitionmanager takes a new startTime.
        switchicontransitionmanager();
    } else {
        // Its routines ended with the deactivation: a new product is drawn on the next GUI pass.
        if (auto* image = getComponent<engine::ui::Image>()) image->setEnabled(false);
        step = Step::Choosing;
        // tempurl still holds the last address taken up. If it stayed, onGUI would take it up
        // again without a draw, and the rotation routines, which are started along with the draw,
        // would be missing.
        tempurl.clear();
    }
}

std::string MiniADdIcon_script::drawAddress() const {
    const auto& list = BrevantAds::arlist;
    if (list.empty()) return "";
    return list[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(list.size())))];
}

void MiniADdIcon_script::onGUI() {
    if (step == Step::Choosing) {
        if (tempurl.empty()) {
            PlomaraAdSdk::LayerLog::normal("Count-" + std::to_string(BrevantAds::arlist.size()));
            if (!BrevantAds::arlist.empty()) {
                tempurl = drawAddress();
                if (switchadicon) {
                    // Real-time seconds counted from the draw: at 2 the search for the next
                    // product begins, at 4 the slide falls due. If the load takes longer, step
                    // goes to SlideDue and the slide follows the load.
                    startRoutine(CallManageRoutine(2.0f));
                    startRoutine(CallswitchRoutine(4.0f));
                }
            }
        } else {
            url = tempurl;
            tempaddpackage = GetProductName(url);
            step = Step::Showing;
            miniicon_url = kStorePrefix + tempaddpackage;
            if (checkshowadd)
                startRoutine("GetAddPackage");
            else
                gameObject()->setActive(false);
        }
    }
    if (step == Step::Sliding) do_transition();
}

void MiniADdIcon_script::onDestroy() {
    if (ownMaterial_) engine::Assets::destroy(ownMaterial_.get());
}

// Cuts after the last slash and before the last dot, so the dots inside a package name survive:
// icons/com.example.game.png gives com.example.game. A last segment without a dot is returned
// whole.
std::string MiniADdIcon_script::GetProductName(std::string s) {
    if (s.find('/') == std::string::npos || s.find('.') == std::string::npos) return s;
    std::string segment = s.substr(s.rfind('/') + 1);
    const std::size_t dot = segment.rfind('.');
    return dot == std::string::npos ? segment : segment.substr(0, dot);
}

engine::Routine MiniADdIcon_script::GetAddPackage() {
    const auto fetch = IconFetch::start(tempaddpackage, url, IconFetch::Want::Texture);
    co_await engine::waitFor(fetch);
    // This failure and the missing texture below hide the widget while step is still Showing, so
    // when it is enabled again onEnable returns to Choosing and another product can be drawn.
    if (fetch->outcome() == IconFetch::Outcome::Unnamed) {
        gameObject()->setActive(false);
        co_return;
    }
    engine::Texture* texture = fetch->takeTexture();
    if (!texture) {
        PlomaraAdSdk::LayerLog::normal("this run");
        gameObject()->setActive(false);
        co_return;
    }
    showIcon(texture);
}

// Releases the sprite shown before, unless the next slot still holds it. With A shown and B next,
// the end of the slide calls this with B: A is released and both fields hold B. When C is then
// loaded, temporaryload_icon sees that B is still shown and keeps it until C has slid in.
void MiniADdIcon_script::setShownSprite(engine::Sprite* sprite) {
    engine::Sprite* old = tempaddsprite.get();
    tempaddsprite = sprite;
    // The icon it replaced is shown nowhere else any more.
    if (old && old != sprite && old != switchtempaddsprite.get()) ContentFiles::release(old);
}

void MiniADdIcon_script::showIcon(engine::Texture* texture) {
    if (auto* filter = getComponent<engine::MeshFilter>()) {
        filter->mesh = quadmesh;
        auto* renderer = getComponent<engine::MeshRenderer>();
        if (renderer) {
            if (!ownMaterial_) ownMaterial_ = engine::Assets::create<engine::Material>("MiniADdIcon icon");
            engine::Texture* old = ownMaterial_->mainTexture.get();
            ownMaterial_->mainTexture = texture;
            ownMaterial_->shader = kSpriteShader;
            renderer->setMaterial(ownMaterial_.get());
            // Destroyed after the material has moved to the new texture, so the material is not
            // left pointing at a destroyed one. The check covers being handed the same texture
            // twice.
            if (old && old != texture) engine::Assets::destroy(old);
        }
        return;
    }
    if (auto* image = getComponent<engine::ui::Image>()) {
        engine::Sprite* sprite = ContentFiles::spriteOf(texture);
        image->setEnabled(true);
        image->sprite = sprite;
        setShownSprite(sprite);
        return;
    }
    if (auto* renderer = getComponent<engine::SpriteRenderer>()) {
        engine::Sprite* sprite = ContentFiles::spriteOf(texture);
        renderer->sprite = sprite;
        renderer->setEnabled(true);
        if (!renderer->material) {
            if (!ownMaterial_) ownMaterial_ = engine::Assets::create<engine::Material>("MiniADdIcon icon");
            renderer->material = ownMaterial_.get();
        }
        renderer->material->shader = kSpriteShader;
        setShownSprite(sprite);
    }
}

void MiniADdIcon_script::OnMiniaddicon() { publisher::StoreLinks::open(miniicon_url); }

void MiniADdIcon_script::OnCrossbtn() {
    // A repeated call while hidden must not schedule a second reopening.
    if (!gameObject()->activeInHierarchy()) return;
    gameObject()->setActive(false);
    // Scheduled with invoke because routines end when the object is deactivated. OnthisObject then
    // brings it back, and onEnable decides where the sequence resumes.
    invoke("OnthisObject", kClosedSeconds);
}

void MiniADdIcon_script::OnthisObject() { gameObject()->setActive(true); }

engine::Routine MiniADdIcon_script::CallManageRoutine(float sec) {
    co_await engine::waitRealSeconds(sec);
    ManageswitchController();
}

engine::Routine MiniADdIcon_script::CallswitchRoutine(float sec) {
    co_await engine::waitRealSeconds(sec);
    switchicontransitionmanager();
}

// Draws until the product differs from the shown one, but takes the 13th draw whatever it is, so a
// list with a single app still ends the loop. The count is reset when a product is accepted.
// Nothing is drawn while a next product is ready or sliding.
void MiniADdIcon_script::ManageswitchController() {
    while (!nextReady() && switchadicon) {
        switchurl = drawAddress();
        ++recursivecalls;
        const std::string product = GetProductName(switchurl);
        if (product != tempaddpackage || recursivecalls >= kMaxDraws) {
            recursivecalls = 0;
            switchtempaddpackage = product;
            startRoutine("temporaryload_icon");
            return;
        }
    }
}

engine::Routine MiniADdIcon_script::temporaryload_icon() {
    const auto fetch = IconFetch::start(switchtempaddpackage, switchurl, IconFetch::Want::Texture,
                                        IconRetries::mayRequest(switchtempaddpackage));
    co_await engine::waitFor(fetch);
    // Nothing to slide in; the shown icon stays.
    if (fetch->outcome() == IconFetch::Outcome::Unnamed) co_return;
    engine::Texture* texture = fetch->takeTexture();
    if (!texture) {
        // A failing icon is drawn again only after a growing wait, and fetched a few times a run at most.
        co_await engine::waitRealSeconds(static_cast<float>(IconRetries::failed(switchtempaddpackage)));
        ManageswitchController();
        co_return;
    }
    if (getComponent<engine::ui::Image>()) {
        engine::Sprite* sprite = ContentFiles::spriteOf(texture);
        engine::Sprite* old = switchtempaddsprite.get();
        switchtempaddsprite = sprite;
        if (old && old != tempaddsprite.get()) ContentFiles::release(old);
        if (child)
            if (auto* childImage = child->getComponent<engine::ui::Image>()) childImage->sprite = sprite;
    } else {
        engine::Assets::destroy(texture);
    }
    // Read before step is overwritten: SlideDue means the slide timer has already run out and will
    // not ask again, so the slide has to be started from here.
    const bool slideDue = step == Step::SlideDue;
    step = Step::NextReady;
    if (slideDue) switchicontransitionmanager();
}

// Called when the slide timer ends, when a late icon arrives and when the widget is shown again.
// With a next icon ready it starts the slide, or restarts a running one; while Showing it notes
// that the slide is due; in the other steps it changes nothing.
void MiniADdIcon_script::switchicontransitionmanager() {
    if (!switchadicon) return;
    if (nextReady()) {
        step = Step::Sliding;
        startTime = static_cast<float>(engine::Time::realtimeSinceStartup());
        journeyLength = engine::distance(startMarker, endMarker);
    } else if (step == Step::Showing) {
        step = Step::SlideDue;
    }
}

void MiniADdIcon_script::do_transition() {
    const float elapsed = static_cast<float>(engine::Time::realtimeSinceStartup()) - startTime;
    // A widget without width has no way to go: the slide is over at once.
    const float t = journeyLength > 0 ? elapsed * speed / journeyLength : std::numeric_limits<float>::infinity();
    // With speed 200 and 100 units to go, 0.25 seconds gives t = 0.5, half the way. Clamping holds
    // a late pass at endMarker.
    transform().setLocalPosition(engine::lerp(startMarker, endMarker, std::clamp(t, 0.0f, 1.0f)));
    if (t > 1) {
        step = Step::NextReady;  // the slide is over; rearrangethings makes the next icon the shown one
        transform().setLocalPosition(startMarker);
        auto* image = getComponent<engine::ui::Image>();
        engine::ui::Image* childImage = child ? child->getComponent<engine::ui::Image>() : nullptr;
        if (image && childImage) {
            image->sprite = childImage->sprite;
            setShownSprite(childImage->sprite.get());
        }
        rearrangethings();
    }
}

void MiniADdIcon_script::rearrangethings() {
    tempaddpackage = switchtempaddpackage;
    miniicon_url = kStorePrefix + tempaddpackage;
    // Must come before ManageswitchController, whose loop does not run while step counts as ready.
    step = Step::Showing;
    int listed = 0;
    for (const auto& address : BrevantAds::arlist)
        if (address.find(switchtempaddpackage) != std::string::npos) ++listed;
    // The wait grows with the number of addresses that contain the product: with three of them,
    // the next slide falls due after 6 seconds.
    startRoutine(CallswitchRoutine(2.0f * static_cast<float>(listed)));
    ManageswitchController();
}

void MiniADdIcon_script::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("switchadicon", switchadicon);
    v.field("url", url);
    v.field("miniicon_url", miniicon_url);
    v.field("tempaddpackage", tempaddpackage);
    v.field("quadmesh", quadmesh);
    v.field("switchtempaddpackage", switchtempaddpackage);
    v.field("switchurl", switchurl);
    v.field("tempaddsprite", tempaddsprite);
    v.field("switchtempaddsprite", switchtempaddsprite);
    v.field("step", step);
    v.field("tempurl", tempurl);
    v.field("checkshowadd", checkshowadd);
    v.field("child", child);
    v.field("journeyLength", journeyLength);
    v.field("speed", speed);
    v.field("startTime", startTime);
    v.field("startMarker", startMarker);
    v.field("endMarker", endMarker);
    v.field("recursivecalls", recursivecalls);
}

TF_COMPONENT(MiniADdIcon_script, [](auto& c) {
    // GetAddPackage, temporaryload_icon and OnthisObject are also started by name, from onGUI,
    // ManageswitchController and OnCrossbtn, so a name changed here has to be changed there too.
    c.method("OnMiniaddicon", &MiniADdIcon_script::OnMiniaddicon);
    c.method("OnCrossbtn", &MiniADdIcon_script::OnCrossbtn);
    c.method("OnthisObject", &MiniADdIcon_script::OnthisObject);
    c.method("do_transition", &MiniADdIcon_script::do_transition);
    c.method("rearrangethings", &MiniADdIcon_script::rearrangethings);
    c.method("switchicontransitionmanager", &MiniADdIcon_script::switchicontransitionmanager);
    c.method("ManageswitchController", &MiniADdIcon_script::ManageswitchController);
    c.method("GetAddPackage", &MiniADdIcon_script::GetAddPackage);
    c.method("temporaryload_icon", &MiniADdIcon_script::temporaryload_icon);
    c.method("CallManageRoutine", &MiniADdIcon_script::CallManageRoutine);
    c.method("CallswitchRoutine", &MiniADdIcon_script::CallswitchRoutine);
});
