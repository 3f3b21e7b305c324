#pragma once
// Rich-text markup of UI texts: <size=N>, <b>, <i> and <color=#RRGGBB[AA] or a colour name> with their closing
// tags, nested. A tag that is not one of these, or a closing tag that does not match the innermost open tag,
// is shown as plain text, as is a '<' with no '>' after it. A tag left open styles the rest of the text.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math/Vector.h"
#include "platform/engine/ui/Text.h"

namespace engine::ui {

struct TextRun {
    std::string text;
    int size = 14;
    bool bold = false;
    bool italic = false;
    Color color;
    bool operator==(const TextRun&) const = default;
};

class RichText {
public:
    // Splits text into runs of one style; neighbouring runs of the same style are merged.
    static std::vector<TextRun> parse(std::string_view text, int baseSize, Color baseColor, FontStyle baseStyle);
};

}  // namespace engine::ui
