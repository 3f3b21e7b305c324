#pragma once
// The key of a control beside an on-screen button ("Space" on the jet's fire button), following rebinding.
// The text is shown only where the player has keys (Controls::keyboard()) and the control has any; a touch
// device shows the button alone.

#include <string>

#include "platform/engine/ui/Text.h"

namespace engine::ui {

class KeyHint : public Component {
public:
    std::string control;  // a control of the table ("jet fire")
    Ref<Text> text;
    int most = 1;         // key names shown at most (0: all)
    std::string format = "{}";  // "{}" stands for the names ("Reload {}")

    void awake() override;
    void update() override;

    void visitFields(FieldVisitor& v) override;

private:
    void apply();
    unsigned shownRevision_ = 0;  // what the text shows, to redo it only on a change
    bool shownKeyboard_ = false;
    bool applied_ = false;
};

}  // namespace engine::ui
