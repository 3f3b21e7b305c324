// Decoding PNG and JPEG bytes to RGBA, refusing what is not an image or is absurdly large, and writing PNG.

#include "platform/engine/image/Image.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <string>
#include <vector>

using engine::Image;

namespace {

// The tests need no image files: stb's writers encode small pixel arrays in memory, handing the
// bytes to a callback that appends them to a vector. Image::decode is then given those bytes
// whole, cut short or with a forged size, and its result is compared with the source pixels or its
// error text is checked. The last tests go the other way, through encodePng and back.
void appendTo(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

// The last argument of the stb call is the row stride; w * comp means rows lie without padding, so
// px must hold w * h * comp bytes.
std::vector<std::uint8_t> writePng(int w, int h, int comp, const std::vector<std::uint8_t>& px) {
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(appendTo, &out, w, h, comp, px.data(), w * comp);
    return out;
}

// Channels differ by position, so a flipped, mirrored or channel-swapped result cannot match.
// Pixel (2, 3) is {14, 33, 1, 253}. Values wrap at 256, which starts at x = 37 for red.
std::vector<std::uint8_t> gradient(int w, int h) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.insert(px.end(), {std::uint8_t(x * 7), std::uint8_t(y * 11), std::uint8_t(x ^ y), std::uint8_t(255 - x)});
    return px;
}

// Puts big-endian width and height into a PNG's header chunk (stb does not check the chunk checksums).
void setPngSize(std::vector<std::uint8_t>& png, std::uint32_t w, std::uint32_t h) {
    // Width starts at byte 16, after the 8-byte signature and the chunk's 4-byte length and 4-byte
    // type; height follows at 20. The highest byte goes first: 16385 is written as 0, 0, 64, 1.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
    }
}

}  // namespace

TEST(Image, PngDecodesToRgbaTopRowFirst) {
    auto px = gradient(5, 4);
    std::string error;
    auto image = Image::decode(writePng(5, 4, 4, px), &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 5);
    EXPECT_EQ(image->height, 4);
    EXPECT_EQ(image->pixels, px);
    // Green is y * 11, so row 3 gives 33. Counting rows from the bottom would give 0, and swapping
    // x and y would give 22.
    EXPECT_EQ(image->pixel(2, 3)[1], 33);
}

TEST(Image, ImagesWithoutAlphaComeOutOpaque) {
    std::vector<std::uint8_t> rgb = {10, 20, 30, 40, 50, 60};
    auto image = Image::decode(writePng(2, 1, 3, rgb));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (std::vector<std::uint8_t>{10, 20, 30, 255, 40, 50, 60, 255}));
    std::vector<std::uint8_t> grey = {0, 128, 255};
    image = Image::decode(writePng(3, 1, 1, grey));
    ASSERT_TRUE(image);
    // A grey value is repeated in red, green and blue, and alpha is filled with 255.
    EXPECT_EQ(image->pixels, (std::vector<std::uint8_t>{0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255}));
}

TEST(Image, JpegDecodes) {
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < 8 * 8; ++i) rgb.insert(rgb.end(), {0, 200, 0});
    std::vector<std::uint8_t> jpeg;
    stbi_write_jpg_to_func(appendTo, &jpeg, 8, 8, 3, rgb.data(), 100);
    auto image = Image::decode(jpeg);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 8);
    EXPECT_EQ(image->height, 8);
    const std::uint8_t* p = image->pixel(4, 4);
    // JPEG is lossy even at quality 100, so colours get a tolerance of 8. Alpha is not stored in
    // the file and must be exactly 255.
    EXPECT_NEAR(p[0], 0, 8);
    EXPECT_NEAR(p[1], 200, 8);
    EXPECT_NEAR(p[2], 0, 8);
    EXPECT_EQ(p[3], 255);
}

TEST(Image, WhatIsNoUsableImageIsRefusedWithAReason) {
    auto png = writePng(5, 4, 4, gradient(5, 4));
    // Half the file still holds the complete header, so the size can be read and it is the pixel
    // data that runs out.
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<std::uint8_t> bmp;
    std::vector<std::uint8_t> px(4 * 4, 9);
    // This is a well-formed picture, so its refusal is about the format and not about damage.
    stbi_write_bmp_to_func(appendTo, &bmp, 2, 2, 4, px.data());
    const std::string text = "<html>site-info</html>";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> data;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"text", std::vector<std::uint8_t>(text.begin(), text.end())},
        {"a BMP", bmp},
        {"half a PNG", truncated},
        {"a PNG signature alone", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
        {"a JPEG start alone", {0xFF, 0xD8, 0xFF, 0xE0}},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Image::decode(c.data, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    EXPECT_FALSE(Image::decode(truncated));  // the reason is optional
}

TEST(Image, AbsurdSizesAreRefusedBeforeDecoding) {
    auto png = writePng(5, 4, 4, gradient(5, 4));
    struct Case {
        std::uint32_t w, h;
        const char* error;  // "" when accepted; nullptr when stb's own header check already refuses it
    };
    // The first case writes back the true size, showing that patching alone does not cause a
    // refusal. In the others the pixel data still belongs to a 5x4 image, so the exact message
    // shows that the size was what stopped them.
    const Case cases[] = {
        {5, 4, ""},
        {Image::kMaxSide + 1, 1, "image too large (16385x1)"},
        {1, Image::kMaxSide + 1, "image too large (1x16385)"},
        {Image::kMaxSide, Image::kMaxSide, "image too large (16384x16384)"},  // each side fits, the count not
        {100000, 100000, nullptr},
        {0x7FFFFFFF, 0x7FFFFFFF, nullptr},
    };
    for (const auto& c : cases) {
        auto forged = png;
        setPngSize(forged, c.w, c.h);
        std::string error;
        auto image = Image::decode(forged, &error);
        // The null test must come first, as the second half reads through the pointer.
        const bool accepted = c.error && !*c.error;
        EXPECT_EQ(static_cast<bool>(image), accepted) << c.w << "x" << c.h << ": " << error;
        if (c.error) {
            EXPECT_EQ(error, accepted ? "" : c.error);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(Image, EncodedPngDecodesToTheSamePixels) {
    Image original{7, 3, gradient(7, 3)};
    std::string error;
    auto png = original.encodePng(&error);
    ASSERT_FALSE(png.empty()) << error;
    EXPECT_EQ(png[1], 'P');
    auto back = Image::decode(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 7);
    EXPECT_EQ(back->height, 3);
    EXPECT_EQ(back->pixels, original.pixels);
}

TEST(Image, InconsistentImagesDoNotEncode) {
    // The second image needs 2 * 2 * 4 = 16 bytes and has 15.
    for (const Image& bad : {Image{}, Image{2, 2, std::vector<std::uint8_t>(15)}, Image{-1, 2, {}}}) {
        std::string error;
        EXPECT_TRUE(bad.encodePng(&error).empty());
        EXPECT_FALSE(error.empty());
    }
}
