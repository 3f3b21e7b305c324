#pragma once
// Fills its text elements with the privacy text. The text is read and deciphered at most once per process;
// later privacy screens show the kept copy. In the start-up scene it is read only while consent is not given.

#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/tasks/Routine.h"
#include "platform/engine/ui/Text.h"

class Privacy_PolicyUIText : public engine::Component {
public:
    std::vector<engine::Ref<engine::ui::Text>> privacyUI;
    std::string filePath;
    static inline std::string result;  // the deciphered privacy text, kept for the process
    static inline bool check = false;  // the text has been asked for in this process

    void start() override;
    void PrivacyEnd();
    engine::Routine loadPrivacyText();

    void visitFields(engine::FieldVisitor& v) override;
    static void resetForTests();

private:
    void fill();
};
