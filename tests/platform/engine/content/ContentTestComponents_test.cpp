// Registrations of the scene-data test types (a _test file so that it joins the engine test program), and
// checks of the test asset kinds themselves.
#include "platform/engine/content/ContentTestComponents.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/engine/content/AssetRegistry.h"
#include "platform/engine/content/JsonAssetLoader.h"
#include "platform/engine/world/World.h"

namespace contenttest {

// Both loaders that build a ProbeAsset raise this count, and nothing in this file sets it back. It
// is shared by the whole test program, so a check on it holds best as the difference between two
// readings.
int ProbeAsset::loads = 0;

// These statics outlive any single test. A test that writes them leaves the values for the next
// one unless it puts them back.
int ContentCounters::kills = 0;
float ContentCounters::ratio = 0;
std::string ContentCounters::title;
Mode ContentCounters::mode = Mode::Idle;
std::vector<int> ContentCounters::history;
engine::Ref<engine::Component> ContentCounters::focus;

// The base class visits its own fields first. The string given here is the name that field paths
// and error messages use, so renaming a member alone changes nothing for them, while changing the
// string does.
void ContentProbe::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("flag", flag);
    v.field("count", count);
    v.field("speed", speed);
    v.field("precise", precise);
    v.field("label", label);
    v.field("size", size);
    v.field("offset", offset);
    v.field("turn", turn);
    v.field("tint", tint);
    v.field("mode", mode);
    v.field("numbers", numbers);
    v.field("weights", weights);
    v.field("words", words);
    v.field("switches", switches);
    v.field("grid", grid);
    v.field("waves", waves);
    v.field("outer", outer);
    v.field("target", target);
    v.field("peer", peer);
    v.field("anyComponent", anyComponent);
    v.field("receiver", receiver);
    v.field("prefab", prefab);
    v.field("text", text);
    v.field("sameText", sameText);
    v.field("shape", shape);
    v.field("material", material);
    v.field("targets", targets);
    v.field("onClick", onClick);
    v.field("onHold", onHold);
}

// The loop has no exit. It counts once when the routine first runs and once more for every frame
// in which it is resumed.
engine::Routine ContentReceiver::spin() {
    for (;;) {
        ++spins;
        co_await engine::nextFrame();
    }
}

}  // namespace contenttest

using namespace contenttest;

TF_COMPONENT(ContentProbe);
// Methods are looked up by these strings, for example "setLevel" in a stored onClick entry or
// findMethod("setVolume"), so the strings must stay in step with their users.
TF_COMPONENT(ContentReceiver, [](auto& c) {
    c.method("hit", &ContentReceiver::hit);
    c.method("setLevel", &ContentReceiver::setLevel);
    c.method("rename", &ContentReceiver::rename);
    c.method("setVolume", &ContentReceiver::setVolume);
    c.method("twice", &ContentReceiver::twice);
    c.method("spin", &ContentReceiver::spin);
});
TF_COMPONENT(ContentNoDefault);

TF_STATICS("ContentCounters", [](auto& s) {
    s.fields([](engine::FieldVisitor& v) {
        v.field("kills", ContentCounters::kills);
        v.field("ratio", ContentCounters::ratio);
        v.field("title", ContentCounters::title);
        v.field("mode", ContentCounters::mode);
        v.field("history", ContentCounters::history);
        v.field("focus", ContentCounters::focus);
    });
});

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened is reported
// through r.error with a null result, and leaves the load count alone.
TF_ASSET_KIND("probetext", [](engine::AssetRequest& r) -> std::unique_ptr<engine::Object> {
    std::ifstream in(r.file, std::ios::binary);
    if (!in) {
        r.error = "no file \"" + r.path + "\"";
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    auto a = std::make_unique<ProbeAsset>();
    a->kind = r.kind;
    a->text = ss.str();
    ++ProbeAsset::loads;
    return a;
});

// No file is opened here. The text is made from the path alone, so a path "cube" gives "shape
// cube" and the load still counts.
TF_ASSET_KIND("probeshape", [](engine::AssetRequest& r) -> std::unique_ptr<engine::Object> {
    auto a = std::make_unique<ProbeAsset>();
    a->kind = r.kind;
    a->text = "shape " + r.path;
    ++ProbeAsset::loads;
    return a;
});

TF_ASSET_KIND("probematerial", engine::jsonAssetLoader<ProbeMaterial>());

TEST(ContentTestKinds, AreRegistered) {
    EXPECT_TRUE(engine::AssetRegistry::hasKind("probetext"));
    EXPECT_TRUE(engine::AssetRegistry::hasKind("probeshape"));
    EXPECT_NE(engine::ClassInfo::find("ContentProbe"), nullptr);
    EXPECT_NE(engine::StaticClassInfo::find("ContentCounters"), nullptr);
}
