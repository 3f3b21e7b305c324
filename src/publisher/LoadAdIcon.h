#pragma once
// The icon prefetcher: once the configuration sequence ends, it walks the promoted apps in list order and
// downloads each icon that is not in the icon cache yet, one at a time. It keeps its object alive across
// scene loads; the sequence finds it on the object named "LoadAdIcon".

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/tasks/Routine.h"

class LoadAdIcon : public engine::Component {
public:
    int iterateicon = 0;         // the next entry to prefetch
    std::string tempaddpackage;  // product identifier of the entry being prefetched
    std::string url;             // its icon address

    void awake() override;

    // Prefetches the next icon.
    void loadAddsicon();
    engine::Routine Temp_atbackend_GetAddPackage();

    void visitFields(engine::FieldVisitor& v) override;

private:
    void next();
};
