// Asset kinds that scene files name: textures, sprites, materials, meshes, sounds, animation clips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/content/AssetRegistry.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Sprite.h"
#include "support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Loads small asset files through an AssetRegistry and checks both the typed result and the exact
// refusal text. The fixture gives each test its own temp folder holding one 4 x 2 PNG. Tests write
// further files there, then ask for them by kind and path through get, which leaves the reason for
// a failure in the shared error string. Paths are relative to the content folder set in SetUp, so
// files must be written before they are requested.
class AssetKinds : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "ui");
        Image img;
        img.width = 4;
        img.height = 2;
        // Four bytes a pixel: 4 x 2 x 4 = 32 bytes, all 200.
        img.pixels.assign(4 * 2 * 4, 200);
        write("ui/icon.png", img.encodePng());
        registry.setContentDir(dir);
    }
    // The output stream creates no folders, so a name such as "ui/part.json" relies on SetUp
    // having made "ui". The stream closes on return, so the bytes are on disk before the registry
    // reads them.
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void write(const std::string& name, const std::string& text) { write(name, std::vector<std::uint8_t>(text.begin(), text.end())); }
    // Null means either that the registry refused the asset or that it returned an object of
    // another type. Error is cleared first so that a message from an earlier call cannot be
    // mistaken for this one's.
    template <typename T>
    T* get(const char* kind, const char* path) {
        error.clear();
        return dynamic_cast<T*>(registry.get(kind, path, error));
    }

    testsupport::TempFolder folder_{"asset-kinds"};
    // Must stay declared after folder_, because members are initialised in declaration order and
    // this one reads folder_.
    const fs::path dir = folder_.path();
    AssetRegistry registry;
    std::string error;
};

TEST_F(AssetKinds, TexturesAndSpritesComeFromImageFiles) {
    auto* t = get<Texture>("texture", "ui/icon.png");
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->name(), "icon");
    EXPECT_EQ(t->path, "ui/icon.png");

    auto* whole = get<Sprite>("sprite", "ui/icon.png");
    ASSERT_NE(whole, nullptr) << error;
    EXPECT_EQ(whole->texture.get(), t);  // shared with the texture kind
    // An image requested directly as a sprite covers the whole picture.
    EXPECT_EQ(whole->rect, (Rect{0, 0, 4, 2}));

    // The rectangle takes columns 1 and 2 of the four and the full height, so it differs from the
    // whole-image default.
    write("ui/part.json", R"({"type": "Sprite", "fields": {"texture": {"texture": "ui/icon.png"},
        "rect": {"x": 1, "y": 0, "width": 2, "height": 2}, "pivot": [0, 0], "pixelsPerUnit": 128}})");
    auto* part = get<Sprite>("sprite", "ui/part.json");
    ASSERT_NE(part, nullptr) << error;
    EXPECT_EQ(part->rect, (Rect{1, 0, 2, 2}));
    EXPECT_EQ(part->pivot, (Vec2{0, 0}));
    EXPECT_EQ(part->pixelsPerUnit, 128.0f);
}

TEST_F(AssetKinds, MaterialsNameTheirShaderColourAndTextures) {
    write("robot.json", R"({"type": "Material", "fields": {
        // the robot's skin
        "shader": "Legacy/Self-Illumin", "color": [1, 0.5, 0],
        "mainTexture": {"texture": "ui/icon.png"},
        "textures": [{"name": "_Illum", "texture": {"texture": "ui/icon.png"}}]
    }})");
    // The file holds a comment and a colour of three numbers; both are accepted, and the missing
    // alpha becomes 1.
    auto* m = get<Material>("material", "robot.json");
    ASSERT_NE(m, nullptr) << error;
    EXPECT_EQ(m->name(), "robot");
    EXPECT_EQ(m->shader, "Legacy/Self-Illumin");
    EXPECT_EQ(m->color, (Color{1, 0.5f, 0, 1}));
    EXPECT_NE(m->mainTexture.get(), nullptr);
    // Both references name the same path, so they must resolve to one Texture object, not two
    // equal copies.
    EXPECT_EQ(m->getTexture("_Illum"), m->mainTexture.get());
}

TEST_F(AssetKinds, MeshesAreTheBuiltInPrimitives) {
    // Mesh names are not file paths: no file called "Cube" was written.
    auto* cube = get<Mesh>("mesh", "Cube");
    ASSERT_NE(cube, nullptr) << error;
    EXPECT_EQ(cube->primitive(), PrimitiveType::Cube);
    // Six faces with four corners each, not eight shared corners.
    EXPECT_EQ(cube->vertexCount(), 24u);
    EXPECT_EQ(get<Mesh>("mesh", "Teapot"), nullptr);
    EXPECT_EQ(error, "no built-in mesh \"Teapot\" (Cube, Plane, Quad, Sphere, Capsule, Cylinder)");
}

// Builds a mono 16-bit PCM file in memory with dataBytes of silence. Playing time is dataBytes /
// byteRate.
std::vector<std::uint8_t> wav(std::uint32_t byteRate, std::uint32_t dataBytes) {
    std::vector<std::uint8_t> b;
    // Copies exactly four characters, which is why the "fmt " tag needs its trailing space.
    auto text = [&](const char* s) { b.insert(b.end(), s, s + 4); };
    // Lowest byte first, as WAV requires: 8000 (0x1F40) becomes 40 1F 00 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    text("RIFF");
    u32(36 + dataBytes);
    text("WAVE");
    text("LIST");  // a chunk before fmt, with an odd size and its pad byte
    // The size says 3 but four bytes follow. A reader that skips only 3 lands on the pad byte and
    // misses the "fmt " tag.
    u32(3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    text("fmt ");
    u32(16);
    u16(1);
    u16(1);
    // Each sample takes two bytes on one channel, so 8000 bytes a second means 4000 samples a
    // second.
    u32(byteRate / 2);
    u32(byteRate);
    u16(2);
    u16(16);
    text("data");
    u32(dataBytes);
    b.insert(b.end(), dataBytes, 0);
    return b;
}

TEST_F(AssetKinds, SoundsKnowTheirLengthFromAWavHeader) {
    // 4000 bytes at 8000 bytes a second last 0.5 s.
    write("click.wav", wav(8000, 4000));
    auto* clip = get<AudioClip>("audio", "click.wav");
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name(), "click");
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    // These few bytes are no playable sound, yet the clip loads: a length of 0 is reported instead
    // of a refusal.
    write("theme.ogg", std::string("OggS..."));
    auto* ogg = get<AudioClip>("audio", "theme.ogg");
    ASSERT_NE(ogg, nullptr) << error;
    EXPECT_EQ(ogg->length, 0.0f);  // unknown
    write("broken.wav", std::string("RIFF...."));
    EXPECT_EQ(get<AudioClip>("audio", "broken.wav"), nullptr);
    EXPECT_EQ(error, "\"broken.wav\" is not a readable WAV file");
}

TEST_F(AssetKinds, AnimationClipsAreDescribedInJson) {
    write("wave.json", R"({"type": "AnimationClip", "fields": {"length": 2.5, "loop": true}})");
    auto* clip = get<AnimationClip>("animation", "wave.json");
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name(), "wave");
    EXPECT_EQ(clip->length, 2.5f);
    EXPECT_TRUE(clip->loop);
}

TEST_F(AssetKinds, BadFilesAreRefusedWithTheFileAndKeyNamed) {
    struct Case {
        const char* kind;
        const char* file;
        const char* text;  // nullptr: no such file
        const char* error;
        bool prefixOnly = false;  // the message starts so (the rest is the decoder's or reader's own)
    };
    // Covers absent files, undecodable content, an unknown key ("colour" for "color"), a
    // description of another type, a missing required field and a value out of range.
    const Case cases[] = {
        {"texture", "missing.png", nullptr, "no file \"missing.png\""},
        {"texture", "fake.png", "not an image", "\"fake.png\" is not a readable PNG or JPEG image: ", true},
        {"material", "m1.json", R"({"type": "Material", "fields": {"colour": [1, 1, 1]}})", "m1.json: ", true},
        {"material", "m2.json", R"({"type": "Sprite"})", "m2.json: ", true},
        {"sprite", "s1.json", R"({"type": "Sprite", "fields": {"pixelsPerUnit": 10}})", "s1.json: a sprite needs a texture"},
        {"animation", "a1.json", R"({"type": "AnimationClip", "fields": {"length": -1}})",
         "a1.json: AnimationClip.length: must not be negative"},
        {"audio", "nothing.wav", nullptr, "no file \"nothing.wav\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.text) write(c.file, std::string(c.text));
        error.clear();
        // Calls the registry directly because the kind varies by row. Null here is therefore the
        // registry's own refusal, never a failed cast.
        EXPECT_EQ(registry.get(c.kind, c.file, error), nullptr);
        // rfind with start position 0 can only match at the beginning, so this is a starts-with
        // test.
        if (c.prefixOnly)
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        else
            EXPECT_EQ(error, c.error);
    }
}

}  // namespace
