#pragma once
// The cross-promotion icon: shows the icon of one promoted app drawn at random, opens its store page when
// tapped, closes for 11 seconds with its close button and, when the widget has a child object, rotates
// through the promoted apps by sliding the next icon (loaded into the child) in. Icons come from the icon
// cache, downloaded into it when missing. Rotation timers run on real time; the close timer on game time.

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/tasks/Routine.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

class MiniADdIcon_script : public engine::Component {
public:
    // Where the widget stands in its sequence. A product is drawn (Choosing), taken up and its icon shown
    // (Showing). A rotating widget then loads the next product into its child (still Showing), which is then
    // ready (NextReady) and slides in (Sliding), after which the next product is the shown one (Showing again).
    // A slide that falls due before the next icon is ready waits for it (SlideDue). A hidden widget keeps its
    // step: shown again, it resumes a ready or running slide, and otherwise starts over at Choosing.
    enum class Step { Choosing, Showing, SlideDue, NextReady, Sliding };

    bool switchadicon = false;  // rotate; forced off when the object has no child
    std::string url;            // icon address of the product shown
    std::string miniicon_url;   // its store link
    std::string tempaddpackage; // its product identifier
    engine::Ref<engine::Mesh> quadmesh;
    std::string switchtempaddpackage;  // product identifier of the next product
    std::string switchurl;             // its icon address
    engine::Ref<engine::Sprite> tempaddsprite;
    engine::Ref<engine::Sprite> switchtempaddsprite;
    Step step = Step::Choosing;
    std::string tempurl;        // the address just drawn, waiting to be taken up
    bool checkshowadd = true;   // the widget has something to draw the icon with
    engine::Ref<engine::GameObject> child;
    float journeyLength = 0;
    float speed = 200;          // local units per second of real time
    float startTime = 0;
    engine::Vec3 startMarker;
    engine::Vec3 endMarker;
    int recursivecalls = 0;        // draws made while looking for a different next product

    static constexpr int kMaxDraws = 13;
    static constexpr float kClosedSeconds = 11;

    void start() override;
    void onEnable() override;
    void onGUI() override;
    void onDestroy() override;

    void OnMiniaddicon();
    void OnCrossbtn();
    void OnthisObject();
    // Widget variant: the last segment without its extension; the address itself when it has no "/" or ".".
    static std::string GetProductName(std::string getstringname);

    void do_transition();
    void rearrangethings();
    void switchicontransitionmanager();
    void ManageswitchController();

    engine::Routine GetAddPackage();
    engine::Routine temporaryload_icon();
    engine::Routine CallManageRoutine(float sec);
    engine::Routine CallswitchRoutine(float sec);

    void visitFields(engine::FieldVisitor& v) override;

    bool nextReady() const { return step == Step::NextReady || step == Step::Sliding; }

private:
    void showIcon(engine::Texture* texture);
    std::string drawAddress() const;
    void setShownSprite(engine::Sprite* sprite);

    engine::Ref<engine::Material> ownMaterial_;  // the material the icon is drawn with on a mesh
};

TF_ENUM_NAMES(MiniADdIcon_script::Step, "Choosing", "Showing", "SlideDue", "NextReady", "Sliding");
