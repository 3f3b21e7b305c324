#pragma once
// The controller of the game scene. It starts a level (health pool from the jet form, the stored level, the
// briefing in front of the play screen), runs the play screen (health bar, loaded rounds, touch controls, the
// rule for locking the cursor), turns success and fail requests into the result screens, stores the unlocked
// levels and carries pause, resume, next, restart and home. The switch between the player's two forms joins
// this class with the combat code.

#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/kits/minimap/MinimapController.h"

class GameManager1 : public engine::Component {
public:
    int RemianingBullets = 0;  // rounds left in the gun, as last reported
    engine::Ref<engine::GameObject> fadeImage;
    // Whether the cursor may be locked: false until the briefing is closed, false again on return to the menu.
    static inline bool checkCursorLock = false;
    engine::Ref<kits::MinimapController> Targets;
    std::vector<engine::Ref<engine::GameObject>> controls;
    engine::Ref<engine::ui::Image> healthBar;
    engine::Ref<engine::GameObject> health;
    engine::Ref<engine::GameObject> timebar;
    engine::Ref<engine::GameObject> Status_Bar;
    engine::Ref<engine::GameObject> pause_button;
    engine::Ref<engine::GameObject> Scope;
    // One health pool for both forms.
    static inline float healthval = 0;
    static inline float totalhealthval = 0;
    std::vector<engine::Ref<engine::GameObject>> Players;  // 0 the robot form, 1 the jet form
    std::vector<engine::Ref<engine::GameObject>> cameras;
    std::vector<engine::Ref<engine::GameObject>> UIs;  // entry 0 carries the touch-control rig
    engine::Ref<engine::ui::Text> missiontext;
    engine::Ref<engine::ui::Text> bullet_left;
    engine::Ref<engine::GameObject> Story_panel;
    engine::Ref<engine::GameObject> pausePanel;
    engine::Ref<engine::GameObject> successPanel;
    engine::Ref<engine::GameObject> everything_panels;
    engine::Ref<engine::GameObject> crossbutton;
    engine::Ref<engine::GameObject> failPanel;
    engine::Ref<engine::GameObject> Mission_Panel;
    engine::Ref<engine::GameObject> Gun_Changeee;
    engine::Ref<engine::GameObject> Joy_stick;
    engine::Ref<engine::GameObject> Snipper_Panel;
    engine::Ref<engine::GameObject> Counter_button;
    static inline engine::Ref<GameManager1> instance;

    void awake() override;        // creation
    void start() override;        // first frame: starts the level
    void fixedUpdate() override;  // health bar

    // Level start and play screen.
    void clearUI();
    void showUI();
    void activeTouchInput();
    void updatebulets();
    void Setmissionstatment();

    // Outcome and navigation.
    void success(float Time);
    void fail(float Time);
    void successFuntion();
    void Waitcross();
    void cross();
    void failFuntion();
    void next();
    void restart();
    void mainMenu();
    void pause();
    void resume();

    // The player's two forms.
    void robotTranformation();
    void jetTranformation();
    void fading();

    void visitFields(engine::FieldVisitor& v) override;

private:
    void setTouchRigEnabled(bool on);
    void takeStoredLevel();
    void applyRobotEnemyGroup(bool toRobot);
};
