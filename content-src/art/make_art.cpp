// Draws the publisher's pictures (splash, consent pages, disclaimer) into content-src/; the promoted apps'
// icons are drawn by twinform-publisher build from content-src/server/apps.json.
// Run by hand when a picture should change; the build only copies the results into the pack.
//
//     g++ -std=c++20 -O2 -I/usr/include/stb content-src/art/make_art.cpp -o /tmp/make_art && /tmp/make_art content-src

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_easy_font.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Channels run from 0 to 1. Picture::set scales them by 255 and casts to a byte without clamping,
// so values must stay in that range.
struct Rgb {
    float r, g, b;
};

// An RGB image of 3 bytes a pixel, rows from the top with no padding, which is the layout the stb
// writers are given below. It starts black because the vector zeroes its bytes.
struct Picture {
    int w, h;
    std::vector<std::uint8_t> px;
    Picture(int w_, int h_) : w(w_), h(h_), px(static_cast<std::size_t>(w_) * h_ * 3) {}
    // Blends c over the stored pixel by weight a: a byte of 100 under a full channel at a = 0.5
    // becomes 177.5, rounded to 178. Pixels outside the picture are dropped, so the drawing
    // methods built on this need no clipping of their own.
    void set(int x, int y, Rgb c, float a = 1) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 3];
        const float in[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(std::lround(p[i] * (1 - a) + in[i] * 255 * a));
    }
    // x1 and y1 are exclusive: (440, 420, 840, 426) fills 400 by 6 pixels. An empty or reversed
    // range draws nothing.
    void rect(int x0, int y0, int x1, int y1, Rgb c, float a = 1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) set(x, y, c, a);
    }
    void gradient(Rgb top, Rgb bottom) {
        for (int y = 0; y < h; ++y) {
            // Dividing by h - 1 makes the last row exactly the bottom colour; the height must be
            // at least 2.
            const float t = static_cast<float>(y) / (h - 1);
            const Rgb c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t};
            for (int x = 0; x < w; ++x) set(x, y, c);
        }
    }
    // Text in stb's small vector font, scaled; (x, y) is the top-left corner.
    void text(int x, int y, const std::string& s, float scale, Rgb c) {
        static char buffer[200000];
        // stb writes 64 bytes a quad and stops when the buffer is full, so one call can hold 3125
        // quads; longer text is cut short.
        const int quads = stb_easy_font_print(0, 0, const_cast<char*>(s.c_str()), nullptr, buffer, sizeof buffer);
        const float* v = reinterpret_cast<const float*>(buffer);
        for (int q = 0; q < quads; ++q) {
            const float* a = v + q * 16;  // four vertices of x, y, z, colour
            // Elements 0 and 1 are the first vertex's x and y, 8 and 9 those of the opposite
            // corner. Rounding outwards keeps thin strokes at least a pixel wide at fractional
            // positions.
            const int x0 = x + static_cast<int>(std::floor(a[0] * scale));
            const int y0 = y + static_cast<int>(std::floor(a[1] * scale));
            const int x1 = x + static_cast<int>(std::ceil(a[8] * scale));
            const int y1 = y + static_cast<int>(std::ceil(a[9] * scale));
            rect(x0, y0, x1, y1, c);
        }
    }
    void centred(int y, const std::string& s, float scale, Rgb c) {
        // Text wider than the picture gets a negative x and loses both ends to the clipping in
        // set.
        const int width = static_cast<int>(stb_easy_font_width(const_cast<char*>(s.c_str())) * scale);
        text((w - width) / 2, y, s, scale, c);
    }
};

const Rgb kInk{0.92f, 0.94f, 0.97f};
const Rgb kDim{0.62f, 0.68f, 0.76f};
const Rgb kAccent{0.16f, 0.55f, 0.85f};
const Rgb kNight{0.05f, 0.07f, 0.11f};
const Rgb kDusk{0.12f, 0.16f, 0.24f};

// Both stb writers return 0 on failure, which becomes false. The JPEG quality is 92 of 100; the
// PNG call also takes the bytes per row.
bool jpg(const std::string& file, const Picture& p) { return stbi_write_jpg(file.c_str(), p.w, p.h, 3, p.px.data(), 92); }
bool png(const std::string& file, const Picture& p) { return stbi_write_png(file.c_str(), p.w, p.h, 3, p.px.data(), p.w * 3); }

// Draws both consent pictures, so they differ in nothing but the tick.
Picture consentPage(bool ticked) {
    Picture p(1280, 720);
    p.gradient(kDusk, kNight);
    p.rect(110, 90, 1170, 630, {0.10f, 0.12f, 0.16f});
    p.rect(110, 90, 1170, 96, kAccent);
    p.centred(130, "BEFORE YOU PLAY", 5, kInk);
    const char* lines[] = {"Twinform is free to play. It shows ads from the publisher's",
                           "partners and promotes the publisher's other games.",
                           "With your consent, ads may be chosen by your interests.",
                           "You can withdraw your consent at any time in the settings."};
    int y = 230;
    for (const char* line : lines) {
        p.centred(y, line, 3, kDim);
        y += 48;
    }
    // The tick box the scene's tick and untick buttons lie over.
    p.rect(300, 460, 348, 508, kInk);
    // Painting the panel's colour 4 pixels inside the 48-pixel square leaves a frame. Moving the
    // box also means moving the scene's buttons.
    p.rect(304, 464, 344, 504, {0.10f, 0.12f, 0.16f});
    if (ticked) {
        // Two diagonal runs of 6-pixel squares: the short one goes down to about (323, 493), where
        // the long one starts and climbs to the right, ending 4 pixels past the box's edge at x =
        // 352.
        for (int i = 0; i < 14; ++i) p.rect(310 + i, 480 + i, 316 + i, 486 + i, kAccent);
        for (int i = 0; i < 24; ++i) p.rect(323 + i, 494 - i, 329 + i, 500 - i, kAccent);
    }
    p.text(370, 472, "I agree to personalised ads", 3, kInk);
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_art CONTENT-SRC\n");
        return 2;
    }
    const std::string root = argv[1];
    bool ok = true;

    Picture splash(1280, 720);
    splash.gradient(kDusk, kNight);
    splash.centred(250, "TWINFORM", 14, kInk);
    splash.rect(440, 420, 840, 426, kAccent);
    splash.centred(450, "a Plomara Games title", 4, kDim);
    // The &= still evaluates its right side after a failure, so the remaining pictures are
    // attempted. The publisher folder must already exist, as the stb writers do not create
    // folders.
    ok &= jpg(root + "/publisher/UserSplash.jpg", splash);
    ok &= jpg(root + "/publisher/ConsentS1.jpg", consentPage(false));
    ok &= jpg(root + "/publisher/ConsentS2.jpg", consentPage(true));

    Picture disclaimer(1280, 96);
    disclaimer.rect(0, 0, 1280, 96, kNight);
    disclaimer.centred(22, "All characters and events in this game are fictional.", 3, kDim);
    disclaimer.centred(56, "Any resemblance to real persons is coincidental.", 3, kDim);
    ok &= png(root + "/publisher/Disclaimer.png", disclaimer);

    if (!ok) std::fprintf(stderr, "make_art: a picture could not be written\n");
    // Exit codes: 0 when all four pictures were written, 1 when one failed, 2 for wrong arguments.
    return ok ? 0 : 1;
}
