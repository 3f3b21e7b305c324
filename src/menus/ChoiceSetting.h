#pragma once
// A settings button that steps through a list of stored integer values (on/off switches: 0 and 1; the
// frame-rate cap: 0, 30, 60, ...), showing the name of the value in force. Bind the button to `next`.

#include <string>
#include <vector>

#include "platform/engine/ui/Text.h"

class ChoiceSetting : public engine::Component {
public:
    std::string key;
    int defaultValue = 0;               // what an absent key means
    std::vector<int> values;            // in the order a tap steps through them
    std::vector<std::string> names;     // one per value
    engine::Ref<engine::ui::Text> label;

    void onEnable() override;
    void next();
    // The stored value, or the default when the key is absent.
    int current() const;

    void visitFields(engine::FieldVisitor& v) override;

private:
    void showValue();
};
