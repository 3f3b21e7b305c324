#pragma once
// The publisher's content files in the read-only content folder: where they lie, and the two ways they are
// read (images shown on scene objects, enciphered texts deciphered).
//
// A file's address is the content folder's path, "/", the stored "GameId" and the file name, the last two
// joined with no separator ("abc/" + "ConsentS1.jpg", or "abc" + "ConsentS1.jpg"). Web-request reads use the
// file: form of that address (made absolute); on a phone the content folder lies inside the installed
// package, which on this machine is the content folder itself, so both platforms read it the same way.

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/image/Image.h"

#include "platform/engine/core/Ref.h"
#include "platform/engine/tasks/Routine.h"

namespace engine {
class GameObject;
class Sprite;
class Texture;
}  // namespace engine

namespace publisher {

class ContentFiles {
public:
    static constexpr float kPixelsPerUnit = 128;

    // Content folder + "/" + stored "GameId" + name.
    static std::string address(const std::string& fileName);
    // The address as a web request reads it: "file://" and the absolute path.
    static std::string webAddress(const std::string& fileName);
    // The file: address of a path.
    static std::string fileUrl(const std::string& path);

    // Requests the image at webAddress and, once it arrived and decoded, shows it on the object's UI image
    // (switched on, a sprite of the whole texture, pivot at the centre). A failed request or an undecodable
    // body logs "filenotfound" and the reason and leaves the object as it was. `shown` runs after it was
    // shown (also when the object has no UI image), with the sprite made (null then).
    static engine::Routine showImage(std::string webAddress, engine::Ref<engine::GameObject> target,
                                     std::function<void(engine::Sprite*)> shown = {});

    // An enciphered text file read at once from the plain path, deciphered; none when it cannot be read.
    static std::optional<std::string> readEncipheredNow(const std::string& path);
    // Where a content text is read from on this platform: its web address on a phone, its plain path else.
    static std::string platformAddress(const std::string& fileName);
    // Reads the enciphered text at platformAddress the platform's way (a request on a phone, logging
    // "filenotfound" when it fails; at once elsewhere, silently skipped when it cannot be read) and hands the
    // deciphered text to `read`.
    static engine::Routine readEnciphered(std::string platformAddress, std::function<void(std::string)> read);

    // A texture made from decoded image bytes, or null (with *error set) when they do not decode or hold more
    // than maxPixels.
    static engine::Texture* textureFrom(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                        std::string* error = nullptr,
                                        std::int64_t maxPixels = engine::Image::kMaxPixels);
    // A sprite of the whole texture, pivot at the centre, kPixelsPerUnit.
    static engine::Sprite* spriteOf(engine::Texture* texture);
    // Frees a sprite made here and its texture (null is fine).
    static void release(engine::Sprite* sprite);
};

}  // namespace publisher
