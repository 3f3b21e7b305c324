#pragma once
// A texture asset: an RGBA8 image (top row first) plus the content file it came from, if any.

#include <string>

#include "platform/engine/core/Asset.h"
#include "platform/engine/image/Image.h"

namespace engine {

class Texture : public Asset {
public:
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const Image& image() const { return image_; }
    // Replaces the pixels; false (and nothing changed) when the buffer does not hold width * height * 4 bytes.
    bool setImage(Image image);
    // Rises with every change of the pixels, so a renderer knows when to upload them again.
    unsigned revision() const { return revision_; }
    // A w x h texture of one colour (placeholders, tests).
    static Texture* createSolid(std::string name, int w, int h, Color c);

    // Content-relative file the pixels are read from (scene data; the loader or backend reads it).
    std::string path;

    // "width" and "height" are read-only here: they follow the pixels.
    void visitFields(FieldVisitor& v) override;

private:
    Image image_;
    unsigned revision_ = 0;
};

}  // namespace engine
