// twinform-icons: turns the game's own picture of its jet (drawn by twinform at build time) into the desktop's
// icon set: square PNGs of the hicolor theme's sizes, with rounded, transparent corners.
//   twinform-icons PICTURE.png OUT_DIR SIZE...   writes OUT_DIR/SIZExSIZE/apps/twinform.png for each SIZE

#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Coverage of pixel (x, y) by a square of side n whose corners are rounded with radius r (4x4 samples).
float roundedSquareCoverage(int x, int y, int n, float r) {
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f;
            const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f;
            const float cx = std::clamp(px, r, static_cast<float>(n) - r);
            const float cy = std::clamp(py, r, static_cast<float>(n) - r);
            if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r) ++inside;
        }
    return static_cast<float>(inside) / 16.0f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: twinform-icons PICTURE.png OUT_DIR SIZE...\n", stderr);
        return 2;
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* picture = stbi_load(argv[1], &w, &h, &channels, 4);
    if (!picture) {
        std::fprintf(stderr, "twinform-icons: cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    // The middle square of the picture.
    const int side = std::min(w, h);
    std::vector<unsigned char> square(static_cast<std::size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y)
        std::copy_n(picture + ((static_cast<std::size_t>(y + (h - side) / 2) * w) + (w - side) / 2) * 4, side * 4,
                    square.data() + static_cast<std::size_t>(y) * side * 4);
    stbi_image_free(picture);

    int status = 0;
    for (int i = 3; i < argc; ++i) {
        const int n = std::atoi(argv[i]);
        if (n < 8 || n > 1024) {
            std::fprintf(stderr, "twinform-icons: bad size %s\n", argv[i]);
            return 2;
        }
        std::vector<unsigned char> icon(static_cast<std::size_t>(n) * n * 4);
        if (!stbir_resize_uint8_srgb(square.data(), side, side, 0, icon.data(), n, n, 0, 4, 3, 0)) {
            std::fprintf(stderr, "twinform-icons: cannot scale to %d\n", n);
            return 1;
        }
        const float radius = static_cast<float>(n) * 0.18f;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                unsigned char& a = icon[(static_cast<std::size_t>(y) * n + x) * 4 + 3];
                a = static_cast<unsigned char>(std::lround(a * roundedSquareCoverage(x, y, n, radius)));
            }
        const std::filesystem::path dir =
            std::filesystem::path(argv[2]) / (std::to_string(n) + "x" + std::to_string(n)) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string file = (dir / "twinform.png").string();
        if (!stbi_write_png(file.c_str(), n, n, 4, icon.data(), n * 4)) {
            std::fprintf(stderr, "twinform-icons: cannot write %s\n", file.c_str());
            status = 1;
        }
    }
    return status;
}
