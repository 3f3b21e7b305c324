#include "publisher/Privacy_PolicyUIText.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "publisher/sdk/LayerLog.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/scenes/SceneManager.h"
#include "publisher/ContentFiles.h"

using publisher::ContentFiles;

void Privacy_PolicyUIText::start() {
    const int position = engine::SceneManager::activeSceneIndex();
    if (position != 0) {
        if (check) {
            fill();
        } else {
            // Set before the read begins, not after it ends, so another instance starting
            // meanwhile does not launch a second read.
            check = true;
            startRoutine(loadPrivacyText());
        }
    } else if (!check && engine::Prefs::getInt("ConsentAd") == 0) {
        check = true;
        startRoutine(loadPrivacyText());
    }
}

engine::Routine Privacy_PolicyUIText::loadPrivacyText() {
    filePath = ContentFiles::platformAddress("UserContent.txt");
    // Called by name, this routine reads the text again, because check is consulted in start
    // alone.
    co_await startRoutine(ContentFiles::readEnciphered(filePath, [this](std::string text) {
        result = std::move(text);
        fill();
    }));
}

void Privacy_PolicyUIText::fill() {
    for (auto& text : privacyUI)
        if (text) text->text = result;
}

void Privacy_PolicyUIText::PrivacyEnd() { PlomaraAdSdk::LayerLog::normal("PrivacyEnd"); }

void Privacy_PolicyUIText::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("privacyUI", privacyUI);
    v.field("filePath", filePath);
}

void Privacy_PolicyUIText::resetForTests() {
    result.clear();
    check = false;
}

TF_COMPONENT(Privacy_PolicyUIText, [](auto& c) {
    c.method("PrivacyEnd", &Privacy_PolicyUIText::PrivacyEnd);
    c.method("loadPrivacyText", &Privacy_PolicyUIText::loadPrivacyText);
});

namespace {
std::string resultValue() { return Privacy_PolicyUIText::result; }
}  // namespace

TF_STATICS("Privacy_PolicyUIText", [](engine::StaticClassBuilder& s) {
    s.fields([](engine::FieldVisitor& v) { v.field("check", Privacy_PolicyUIText::check); });
    s.property("result", &resultValue);
});
